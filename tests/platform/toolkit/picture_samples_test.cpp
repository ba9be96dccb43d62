/*
 * Builds sample pictures for the picture tests: painted QImages, bytes encoded by Qt, and
 * hand-made GIF89a and PCX files. GifBytes writes the header, a 4-colour global table, an optional
 * loop block and one full-screen frame per GifFrame, each compressed by GifImageData. PcxBytes
 * writes a 128-byte header, then the scan lines run-length coded by AppendPcxLine, then a
 * 256-colour palette for 8-bit pictures. Every multi-byte field is little-endian.
 */
#include "picture_samples_test.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>

namespace mx::tk::test {
namespace {

// Writes a little-endian 16-bit field. Values outside 0..65535 keep only their low 16 bits.
void AppendU16(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

// LZW with 2-bit pixels. A clear code after every two pixels keeps the dictionary from
// growing past 3-bit codes, so no real compression is needed and every code is 3 bits.
QByteArray GifImageData(const std::vector<std::uint8_t>& indices) {
    // With a minimum code size of 2, codes 0 to 3 are pixels, 4 clears and 5 ends. After a clear,
    // the second pixel takes entry 6. Code width stays at 3 bits until entry 8, and the clear
    // after every two pixels keeps it from getting there.
    constexpr unsigned kClear = 4;
    constexpr unsigned kEnd = 5;
    std::vector<unsigned> codes;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0) {
            codes.push_back(kClear);
        }
        codes.push_back(indices[i]);
    }
    codes.push_back(kEnd);
    QByteArray packed;
    unsigned bits = 0;
    int bit_count = 0;
    // Codes are packed from the least significant bit upward. For example, clear 4 followed by
    // pixel 1 fills the low six bits with 4 | 1 << 3 = 0x0C.
    for (unsigned code : codes) {
        bits |= code << bit_count;
        bit_count += 3;
        while (bit_count >= 8) {
            packed.append(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            bit_count -= 8;
        }
    }
    // Flushes the last partial byte, whose unused high bits stay zero.
    if (bit_count > 0) {
        packed.append(static_cast<char>(bits & 0xFF));
    }
    QByteArray out;
    out.append('\x02');  // minimum code size
    // The packed codes go out in sub-blocks of at most 255 bytes, each preceded by its length. The
    // zero byte after them ends the image data.
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        out.append(static_cast<char>(block.size()));
        out.append(block);
    }
    out.append('\0');
    return out;
}

// A run of 2 to 63 equal bytes, or any single byte of 0xC0 or more, becomes a count byte 0xC0 |
// run followed by the value. Any other byte is written alone. For example, a lone 0xF0 becomes
// 0xC1 0xF0.
void AppendPcxLine(QByteArray& out, const std::vector<std::uint8_t>& line) {
    for (std::size_t i = 0; i < line.size();) {
        std::size_t run = 1;
        while (i + run < line.size() && run < 63 && line[i + run] == line[i]) {
            ++run;
        }
        if (run > 1 || line[i] >= 0xC0) {
            out.append(static_cast<char>(0xC0 | run));
        }
        out.append(static_cast<char>(line[i]));
        i += run;
    }
}

}  // namespace

QImage QuarteredImage(int width, int height, QColor top_left, QColor top_right, QColor bottom_left,
                      QColor bottom_right) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    // At odd sizes, the extra column and row go to the right and bottom quarters: a width of 5
    // splits as 2 + 3.
    const int half_w = width / 2;
    const int half_h = height / 2;
    painter.fillRect(0, 0, half_w, half_h, top_left);
    painter.fillRect(half_w, 0, width - half_w, half_h, top_right);
    painter.fillRect(0, half_h, half_w, height - half_h, bottom_left);
    painter.fillRect(half_w, half_h, width - half_w, height - half_h, bottom_right);
    return image;
}

QImage SolidImage(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray QtBytes(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray GifBytes(int width, int height, const std::vector<QRgb>& palette,
                    const std::vector<GifFrame>& frames, std::optional<int> loops) {
    QByteArray out("GIF89a");
    AppendU16(out, width);
    AppendU16(out, height);
    out.append('\xF1');  // a global table of 4 colours
    out.append('\0');
    out.append('\0');
    // Always writes four entries. Missing colours become black and any past four are ignored.
    for (std::size_t i = 0; i < 4; ++i) {
        const QRgb colour = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        out.append(static_cast<char>(qRed(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qBlue(colour)));
    }
    if (loops) {
        out.append(QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16));
        AppendU16(out, *loops);
        out.append('\0');
    }
    // Each frame gets a graphic control extension carrying its delay, then an image descriptor
    // covering the whole screen from (0, 0) with no local table.
    for (const GifFrame& frame : frames) {
        out.append(QByteArray("\x21\xF9\x04\x00", 4));
        AppendU16(out, frame.delay_cs);
        out.append(QByteArray("\x00\x00", 2));
        out.append('\x2C');
        AppendU16(out, 0);
        AppendU16(out, 0);
        AppendU16(out, width);
        AppendU16(out, height);
        out.append('\0');
        out.append(GifImageData(frame.indices));
    }
    out.append('\x3B');
    return out;
}

QByteArray PcxBytes(const PcxSpec& def, const std::vector<std::uint8_t>& indices,
                    const std::vector<QRgb>& palette) {
    // A line needs width times bits, rounded up to whole bytes, and the default bytes_per_line
    // rounds that up again to an even count. Width 5 at 8 bits gives 5, which becomes 6. Width 9
    // at 1 bit gives 2.
    const int min_line = (def.width * std::max(def.bits, 1) + 7) / 8;
    const int bytes_per_line =
        def.bytes_per_line > 0 ? def.bytes_per_line : min_line + min_line % 2;
    QByteArray out(128, '\0');
    out[0] = '\x0A';
    out[1] = '\x05';
    out[2] = static_cast<char>(def.encoding);
    out[3] = static_cast<char>(def.bits);
    const auto put_u16 = [&out](int at, int value) {
        out[at] = static_cast<char>(value & 0xFF);
        out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
    };
    put_u16(4, def.xmin);
    put_u16(6, def.ymin);
    // The maximum coordinates are inclusive, hence the - 1.
    put_u16(8, def.xmin + def.width - 1);
    put_u16(10, def.ymin + def.height - 1);
    put_u16(12, 96);
    put_u16(14, 96);
    out[65] = static_cast<char>(def.planes);
    put_u16(66, bytes_per_line);
    put_u16(68, 1);
    for (int y = 0; y < def.height; ++y) {
        // Each line is zero-padded to bytes_per_line before coding. 1-bit pixels fill each byte
        // from its most significant bit.
        std::vector<std::uint8_t> line(static_cast<std::size_t>(bytes_per_line), 0);
        for (int x = 0; x < def.width; ++x) {
            const std::uint8_t index = indices[static_cast<std::size_t>(y * def.width + x)];
            if (def.bits == 1) {
                line[static_cast<std::size_t>(x / 8)] |=
                    static_cast<std::uint8_t>((index & 1) << (7 - x % 8));
            } else {
                line[static_cast<std::size_t>(x)] = index;
            }
        }
        AppendPcxLine(out, line);
    }
    // The 0x0C marker and 256 colours are added only for 8-bit pictures that have palette set.
    if (def.bits == 8 && def.palette) {
        out.append('\x0C');
        for (std::size_t i = 0; i < 256; ++i) {
            const QRgb colour = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
            out.append(static_cast<char>(qRed(colour)));
            out.append(static_cast<char>(qGreen(colour)));
            out.append(static_cast<char>(qBlue(colour)));
        }
    }
    return out;
}

}  // namespace mx::tk::test

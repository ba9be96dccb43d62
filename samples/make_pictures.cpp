// Draws the sample bank's question pictures and writes them in every format the picture
// box shows. Qt writes JPEG and BMP; GIF (LZW), PCX (RLE) and ICO are encoded here.
// Run it by hand when a picture changes:
//   cmake --build build --target make_pictures && build/samples/make_pictures samples/bank/picture
// The output is committed, so the normal build never runs this.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/little_endian.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends a two-byte little-endian value, as the GIF, PCX and ICO headers below need.
void PutU16(Bytes& out, unsigned value) {
    mx::AppendLe(out, value, 2);
}

// A flat-coloured picture as palette indices, so GIF and PCX need no dithering.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    // Entry i is the colour of index i; at most 256 entries, so each index fits in a byte.
    std::vector<QRgb> palette;
    std::vector<std::vector<std::uint8_t>> frames;  // width*height indices each
};

// Collects the colours of all frames into one palette; drawing without antialiasing
// keeps the count far below 256.
bool ToIndexed(const std::vector<QImage>& frames, IndexedPicture& picture) {
    // The size comes from the first frame and every frame is read at that size.
    picture.width = frames.front().width();
    picture.height = frames.front().height();
    // One colour-to-index map for all frames, so an animation's frames share one palette and GIF
    // needs only its global colour table.
    std::map<QRgb, std::uint8_t> index_of;
    for (const QImage& frame : frames) {
        std::vector<std::uint8_t> indices;
        indices.reserve(static_cast<std::size_t>(picture.width * picture.height));
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // Alpha is forced to opaque, so colours that differ only in alpha share one entry.
                const QRgb rgb = frame.pixel(x, y) | 0xFF000000u;
                auto found = index_of.find(rgb);
                if (found == index_of.end()) {
                    // A 257th distinct colour makes the conversion fail, and the caller reports
                    // the file as not written.
                    if (picture.palette.size() == 256)
                        return false;
                    found = index_of.emplace(rgb, picture.palette.size()).first;
                    picture.palette.push_back(rgb);
                }
                indices.push_back(found->second);
            }
        }
        picture.frames.push_back(std::move(indices));
    }
    return true;
}

// Packs variable-width codes least significant bit first, as GIF wants.
class BitWriter {
  public:
    void Put(unsigned code, int width) {
        // Between calls fewer than 8 bits are held, and codes are at most 12 bits wide, so the
        // buffer never holds more than 19 bits.
        buffer_ |= static_cast<std::uint32_t>(code) << filled_;
        filled_ += width;
        while (filled_ >= 8) {
            bytes_.push_back(static_cast<std::uint8_t>(buffer_ & 0xFF));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }
    Bytes Finish() {
        // The last partial byte goes out with its unused high bits zero.
        if (filled_ > 0)
            bytes_.push_back(static_cast<std::uint8_t>(buffer_ & 0xFF));
        return bytes_;
    }

  private:
    Bytes bytes_;
    std::uint32_t buffer_ = 0;
    int filled_ = 0;
};

// Greedy LZW over palette indices: the table maps a (prefix code, next index) pair to its code,
// codes 0 to 255 stand for single indices implicitly, 256 clears, 257 ends, and new entries start
// at 258 with 9-bit codes.
Bytes LzwEncode(const std::vector<std::uint8_t>& indices) {
    constexpr int kMinCodeSize = 8;
    constexpr unsigned kClear = 1u << kMinCodeSize;
    constexpr unsigned kEnd = kClear + 1;
    BitWriter bits;
    std::map<std::pair<unsigned, std::uint8_t>, unsigned> table;
    int width = kMinCodeSize + 1;
    unsigned next = kEnd + 1;
    bits.Put(kClear, width);
    unsigned prefix = indices.front();
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const std::uint8_t c = indices[i];
        const auto found = table.find({prefix, c});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        // No longer match exists, so the code for the current prefix goes out and the extended
        // string gets the next free code.
        bits.Put(prefix, width);
        table[{prefix, c}] = next++;
        // The decoder adds its entry one code later, so it widens one code later too.
        if (next > (1u << width) && width < 12)
            ++width;
        // Width 9 holds codes up to 511: adding entry 512 makes next 513, so the code after it
        // goes out at 10 bits. At next 4096 the table is full; a clear code at 12 bits restarts
        // both sides at 9 bits.
        if (next == 4096) {
            bits.Put(kClear, width);
            table.clear();
            width = kMinCodeSize + 1;
            next = kEnd + 1;
        }
        prefix = c;
    }
    // What is left of the input is flushed as one last code before the end code.
    bits.Put(prefix, width);
    bits.Put(kEnd, width);
    return bits.Finish();
}

// Writes header, screen size, a 256-entry global colour table, a loop extension when animated,
// then per frame a delay block, an image descriptor and the LZW data, and the trailer byte last.
Bytes GifBytes(const IndexedPicture& picture, int delay_centiseconds) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    PutU16(out, static_cast<unsigned>(picture.width));
    PutU16(out, static_cast<unsigned>(picture.height));
    out.push_back(0xF7);  // global colour table of 256 entries
    out.push_back(0);
    out.push_back(0);
    for (std::size_t i = 0; i < 256; ++i) {
        // Unused palette slots are written as black, so the table always has the 256 entries the
        // flag byte declares.
        const QRgb rgb = i < picture.palette.size() ? picture.palette[i] : 0;
        out.push_back(static_cast<std::uint8_t>(qRed(rgb)));
        out.push_back(static_cast<std::uint8_t>(qGreen(rgb)));
        out.push_back(static_cast<std::uint8_t>(qBlue(rgb)));
    }
    // Only a picture with more than one frame gets the loop extension and per-frame delays; a
    // still picture has neither.
    const bool animated = picture.frames.size() > 1;
    if (animated) {
        const char loop[] = "\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00";
        // The literal holds zero bytes, so its length comes from sizeof less the terminating zero,
        // not from a string length.
        out.insert(out.end(), loop, loop + sizeof loop - 1);
    }
    for (const auto& frame : picture.frames) {
        if (animated) {
            out.insert(out.end(), {0x21, 0xF9, 0x04, 0x04});
            // The delay is in hundredths of a second: 50 shows each frame of the blinking light
            // for half a second.
            PutU16(out, static_cast<unsigned>(delay_centiseconds));
            out.insert(out.end(), {0x00, 0x00});
        }
        // The frame covers the whole screen from 0,0 with no local colour table; the code size 8
        // that follows matches LzwEncode's kMinCodeSize.
        out.push_back(0x2C);
        PutU16(out, 0);
        PutU16(out, 0);
        PutU16(out, static_cast<unsigned>(picture.width));
        PutU16(out, static_cast<unsigned>(picture.height));
        out.push_back(0);
        out.push_back(8);
        const Bytes data = LzwEncode(frame);
        // The data goes out in sub-blocks of at most 255 bytes, each after its length: 600 bytes
        // become 255, 255 and 90, then the zero byte ends the frame.
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, data.size() - at);
            out.push_back(static_cast<std::uint8_t>(n));
            out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                       data.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

// A count byte is 0xC0 plus the run length, so a run caps at 63 (0xFF). A lone byte at 0xC0 or
// above also needs a count of one, or it would read as a count: three 0x05 become C3 05, a lone
// 0xC8 becomes C1 C8, a lone 0x05 stays 05.
void RleLine(const Bytes& line, Bytes& out) {
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t run = 1;
        while (i + run < line.size() && run < 63 && line[i + run] == line[i])
            ++run;
        if (run > 1 || line[i] >= 0xC0)
            out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        out.push_back(line[i]);
        i += run;
    }
}

// 8 bits: one plane of palette indices and a 256-colour palette after the data.
// 1 bit: one plane of bits, 1 = palette entry 1 (white here), 0 = entry 0 (black).
Bytes PcxBytes(const IndexedPicture& picture, int bits) {
    const unsigned w = static_cast<unsigned>(picture.width);
    const unsigned h = static_cast<unsigned>(picture.height);
    // One byte per pixel at 8 bits or eight pixels per byte at 1 bit, rounded up to an even count:
    // the 200-pixel zebra crossing needs 25 bytes and uses 26.
    unsigned bytes_per_line = bits == 8 ? w : (w + 7) / 8;
    bytes_per_line += bytes_per_line % 2;
    Bytes out = {0x0A, 5, 1, static_cast<std::uint8_t>(bits)};
    PutU16(out, 0);
    PutU16(out, 0);
    // The picture's last column and row, not its size.
    PutU16(out, w - 1);
    PutU16(out, h - 1);
    PutU16(out, 72);
    PutU16(out, 72);
    Bytes ega(48, 0);
    // Bytes 3 to 5 of the 48-byte header palette form its second colour, set to white; the first
    // stays black.
    if (bits == 1)
        std::fill(ega.begin() + 3, ega.begin() + 6, 0xFF);
    out.insert(out.end(), ega.begin(), ega.end());
    out.push_back(0);
    out.push_back(1);
    PutU16(out, bytes_per_line);
    PutU16(out, 1);
    PutU16(out, 0);
    PutU16(out, 0);
    // The header is padded with zeros to 128 bytes; the pixel lines follow it.
    out.resize(128, 0);
    // PCX holds one frame, so only the first is written.
    const auto& frame = picture.frames.front();
    for (unsigned y = 0; y < h; ++y) {
        Bytes line(bytes_per_line, 0);
        for (unsigned x = 0; x < w; ++x) {
            const std::uint8_t index = frame[y * w + x];
            if (bits == 8) {
                line[x] = index;
            } else if (qGray(picture.palette[index]) > 127) {
                line[x / 8] = static_cast<std::uint8_t>(line[x / 8] | (0x80 >> (x % 8)));
            }
        }
        // Each line is compressed on its own, so no run crosses a line end.
        RleLine(line, out);
    }
    if (bits == 8) {
        // The 8-bit palette follows the data behind a marker byte: 256 triples, unused ones black.
        out.push_back(0x0C);
        for (std::size_t i = 0; i < 256; ++i) {
            const QRgb rgb = i < picture.palette.size() ? picture.palette[i] : 0;
            out.insert(out.end(), {static_cast<std::uint8_t>(qRed(rgb)),
                                   static_cast<std::uint8_t>(qGreen(rgb)),
                                   static_cast<std::uint8_t>(qBlue(rgb))});
        }
    }
    return out;
}

// A 32-bit icon with its AND mask written out in full (Qt's writer leaves the mask's
// padding uninitialised, so its output differs from run to run).
Bytes IcoBytes(const QImage& source) {
    // ARGB32 so that pixel() returns the alpha the colour data and the mask need.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const unsigned w = static_cast<unsigned>(image.width());
    const unsigned h = static_cast<unsigned>(image.height());
    // Mask rows hold one bit per pixel padded to four bytes: 48 pixels give (48 + 31) / 32 * 4 = 8
    // bytes.
    const unsigned mask_stride = (w + 31) / 32 * 4;
    // The image data's size: a 40-byte header, the colour rows and the mask rows; 48 by 48 gives
    // 40 + 9216 + 384 = 9640.
    const unsigned size = 40 + w * h * 4 + mask_stride * h;
    Bytes out;
    const auto u32 = [&out](unsigned value) { mx::AppendLe(out, value, 4); };
    PutU16(out, 0);
    PutU16(out, 1);  // an icon
    PutU16(out, 1);  // one image
    // Width and height are stored in a single byte each.
    out.insert(out.end(), {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(h), 0, 0});
    PutU16(out, 1);
    PutU16(out, 32);
    u32(size);
    // The image data starts at byte 22, right after the 6-byte header and the one 16-byte
    // directory entry.
    u32(22);
    u32(40);
    u32(w);
    u32(h * 2);  // the colour rows and the mask rows
    PutU16(out, 1);
    PutU16(out, 32);
    for (int i = 0; i < 6; ++i)
        u32(0);
    // Rows go bottom row first, each pixel as blue, green, red, alpha.
    for (unsigned y = h; y-- > 0;) {
        for (unsigned x = 0; x < w; ++x) {
            const QRgb rgb = image.pixel(static_cast<int>(x), static_cast<int>(y));
            out.insert(
                out.end(),
                {static_cast<std::uint8_t>(qBlue(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
                 static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qAlpha(rgb))});
        }
    }
    for (unsigned y = h; y-- > 0;) {
        Bytes row(mask_stride, 0);
        for (unsigned x = 0; x < w; ++x) {
            // Only fully transparent pixels set their mask bit.
            if (qAlpha(image.pixel(static_cast<int>(x), static_cast<int>(y))) == 0) {
                row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

QImage Canvas(int width, int height, QColor background = Qt::white) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

// The round red ring with a slash of prohibition signs, drawn over what it forbids.
void ProhibitionRing(QPainter& p, QRectF box) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xD0, 0x10, 0x10), box.width() / 9));
    p.drawEllipse(box);
    const QPointF c = box.center();
    // 0.707 is about 1/√2, so the slash ends on the ring at 45 degrees: a 132-wide box gives
    // radius 66, r about 46.7, and a pen about 14.7 wide.
    const double r = box.width() / 2 * 0.707;
    p.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
}

QImage NoFire(bool smooth) {
    QImage image = Canvas(160, 160);
    QPainter p(&image);
    // Smoothing is on only for the JPEG, whose colour count does not matter.
    p.setRenderHint(QPainter::Antialiasing, smooth);
    QPainterPath flame;
    flame.moveTo(80, 30);
    flame.cubicTo(110, 70, 115, 95, 100, 120);
    flame.cubicTo(92, 132, 68, 132, 60, 120);
    flame.cubicTo(45, 95, 60, 70, 80, 30);
    p.fillPath(flame, QColor(0xF0, 0x80, 0x10));
    p.fillRect(QRectF(74, 118, 12, 22), QColor(0x60, 0x40, 0x20));
    ProhibitionRing(p, QRectF(14, 14, 132, 132));
    return image;
}

QImage ExitSign() {
    QImage image = Canvas(240, 120, QColor(0x00, 0x9A, 0x44));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 6));
    p.drawRect(QRectF(150, 20, 60, 80));  // the door
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(95, 32), 11, 11);  // a runner's head, body and legs
    p.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(92, 48), QPointF(84, 75));
    p.drawLine(QPointF(84, 75), QPointF(104, 100));
    p.drawLine(QPointF(84, 75), QPointF(64, 96));
    p.drawLine(QPointF(90, 55), QPointF(112, 66));
    p.drawLine(QPointF(90, 55), QPointF(68, 60));
    p.drawLine(QPointF(20, 60), QPointF(50, 60));  // arrow towards the door
    p.drawLine(QPointF(120, 60), QPointF(140, 60));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(138, 48), QPointF(148, 60), QPointF(138, 72)}));
    return image;
}

QImage ElectricWarning() {
    QImage image = Canvas(120, 106);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xFF, 0xD4, 0x00));
    p.drawPolygon(QPolygonF({QPointF(60, 8), QPointF(112, 98), QPointF(8, 98)}));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({QPointF(66, 36), QPointF(48, 68), QPointF(60, 68), QPointF(52, 90),
                             QPointF(74, 58), QPointF(62, 58), QPointF(70, 36)}));
    return image;
}

// lit_lamp counts lamps from the top; their centres are at y 32, 80 and 128, and the other two
// take the unlit grey.
QImage TrafficLight(QColor lit, int lit_lamp, bool smooth) {
    QImage image = Canvas(80, 160);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, smooth);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawRoundedRect(QRectF(14, 6, 52, 148), 10, 10);
    for (int lamp = 0; lamp < 3; ++lamp) {
        p.setBrush(lamp == lit_lamp ? lit : QColor(0x55, 0x55, 0x55));
        p.drawEllipse(QPointF(40, 32 + lamp * 48), 18, 18);
    }
    return image;
}

QImage Extinguisher() {
    QImage image = Canvas(120, 160);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD0, 0x10, 0x10));
    p.drawRoundedRect(QRectF(38, 44, 44, 106), 14, 14);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(52, 26, 16, 20));
    p.drawRect(QRectF(44, 18, 40, 8));  // the handle
    p.setPen(QPen(Qt::black, 6));
    p.drawLine(QPointF(60, 30), QPointF(30, 40));  // the hose
    p.drawLine(QPointF(30, 40), QPointF(24, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(44, 80, 32, 28));  // the label
    return image;
}

QImage FirstAid(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    // The corners stay transparent around the rounded square, so the icon's mask has bits to set;
    // at size 48 each arm is 9.6 wide.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0x9A, 0x44));
    p.drawRoundedRect(QRectF(0, 0, size, size), size / 8.0, size / 8.0);
    p.setBrush(Qt::white);
    const double arm = size / 5.0;
    p.drawRect(QRectF((size - arm) / 2, size / 6.0, arm, size * 2 / 3.0));
    p.drawRect(QRectF(size / 6.0, (size - arm) / 2, size * 2 / 3.0, arm));
    return image;
}

QImage NoSwimming() {
    QImage image = Canvas(160, 160);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x60, 0xC0));
    for (int row = 0; row < 3; ++row) {
        QPainterPath wave;
        // Three bands of four crests each, at y 90, 106 and 122.
        const double y = 90 + row * 16;
        wave.moveTo(30, y);
        for (int k = 0; k < 4; ++k)
            wave.quadTo(40 + k * 25, y - 8, 55 + k * 25, y);
        wave.lineTo(130, y + 6);
        wave.lineTo(30, y + 6);
        p.drawPath(wave);
    }
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(64, 66), 11, 11);  // a swimmer's head and arm
    p.setPen(QPen(Qt::black, 8));
    p.drawLine(QPointF(76, 74), QPointF(108, 60));
    ProhibitionRing(p, QRectF(14, 14, 132, 132));
    return image;
}

QImage AheadOnly() {
    QImage image = Canvas(140, 140);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x50, 0xB0));
    p.drawEllipse(QRectF(6, 6, 128, 128));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(60, 56, 20, 58));
    p.drawPolygon(QPolygonF({QPointF(70, 22), QPointF(100, 60), QPointF(40, 60)}));
    return image;
}

QImage ZebraCrossing() {
    QImage image = Canvas(200, 100, Qt::black);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int k = 0; k < 6; ++k)
        p.drawRect(QRectF(14 + k * 30, 16, 16, 68));
    return image;
}

bool WriteBytes(const QString& path, const Bytes& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // True only when the whole buffer was written.
    return file.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

// Quality -1 leaves Qt's default.
bool WriteQt(const QString& path, const QImage& image, const char* format, int quality = -1) {
    return image.save(path, format, quality);
}

// Reads a written file back through Qt and compares it with what was drawn, so an
// encoder fault shows here rather than as a blank picture in the exam.
bool ReadsBack(const QString& path, const std::vector<QImage>& frames) {
    QImageReader reader(path);
    // The format is read from the bytes, not the name, and each read() returns the next frame, so
    // a GIF's frames are checked in order.
    reader.setDecideFormatFromContent(true);
    for (const QImage& expected : frames) {
        const QImage got = reader.read().convertToFormat(QImage::Format_ARGB32);
        // The comparison is exact at ARGB32, which the GIF and ICO written here can pass: the
        // palette holds the drawn colours unchanged.
        if (got.isNull() || got != expected.convertToFormat(QImage::Format_ARGB32))
            return false;
    }
    return true;
}

bool Gif(const QString& path, const std::vector<QImage>& frames, int delay) {
    IndexedPicture picture;
    return ToIndexed(frames, picture) && WriteBytes(path, GifBytes(picture, delay)) &&
           ReadsBack(path, frames);
}

// No read-back: PCX files are written and reported on only.
bool Pcx(const QString& path, const QImage& image, int bits) {
    IndexedPicture picture;
    return ToIndexed({image}, picture) && WriteBytes(path, PcxBytes(picture, bits));
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is chosen before the application object exists, so drawing needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures PICTURE_DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath makes the picture directory together with its jiaotong subdirectory.
    if (!dir.mkpath("jiaotong")) {
        std::fprintf(stderr, "make_pictures: cannot create %s\n", argv[1]);
        return 2;
    }
    const auto at = [&dir](const char* name) { return dir.filePath(QString::fromUtf8(name)); };
    // The off frame paints the middle lamp in the unlit grey, so the two frames alternate it on
    // and off.
    const QImage yellow_on = TrafficLight(QColor(0xFF, 0xC0, 0x00), 1, false);
    const QImage yellow_off = TrafficLight(QColor(0x55, 0x55, 0x55), 1, false);
    // Every file is written while the list is built, so all are tried before any failure is
    // reported.
    const std::vector<std::pair<const char*, bool>> results = {
        {"jinzhiyanhuo.jpg", WriteQt(at("jinzhiyanhuo.jpg"), NoFire(true), "JPEG", 80)},
        {"anquanchukou.jpg", WriteQt(at("anquanchukou.jpg"), ExitSign(), "JPEG", 80)},
        {"dangxinchudian.bmp",
         WriteQt(at("dangxinchudian.bmp"),
                 ElectricWarning().convertToFormat(QImage::Format_Indexed8), "BMP")},
        {"hongdeng.bmp", WriteQt(at("hongdeng.bmp"),
                                 TrafficLight(QColor(0xE0, 0x10, 0x10), 0, true)
                                     .convertToFormat(QImage::Format_Indexed8),
                                 "BMP")},
        {"miehuoqi.gif", Gif(at("miehuoqi.gif"), {Extinguisher()}, 0)},
        {"huangshan.gif", Gif(at("huangshan.gif"), {yellow_on, yellow_off}, 50)},
        {"jijiu.ico", WriteBytes(at("jijiu.ico"), IcoBytes(FirstAid(48))) &&
                          ReadsBack(at("jijiu.ico"), {FirstAid(48)})},
        {"jinzhiyouyong.pcx", Pcx(at("jinzhiyouyong.pcx"), NoSwimming(), 8)},
        {"zhixing.pcx", Pcx(at("zhixing.pcx"), AheadOnly(), 8)},
        {"jiaotong/banmaxian.pcx", Pcx(at("jiaotong/banmaxian.pcx"), ZebraCrossing(), 1)},
    };
    // Each failed file is named, and any failure makes the exit status 1.
    int failures = 0;
    for (const auto& [name, ok] : results) {
        if (!ok) {
            std::fprintf(stderr, "make_pictures: could not write %s\n", name);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

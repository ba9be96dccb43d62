/*
 * Decodes a file's bytes into a Picture of one or more frames. DecodePicture takes the format the
 * leading bytes name, sends PCX to DecodePcx and the other recognised formats to QImageReader
 * through DecodeWithQt. JPEG, BMP and GIF data is first walked by a completeness check, since Qt
 * decodes cut-off files of those kinds without error. Both decoding paths compare sizes with the
 * picture limits, and each failure goes through Fail and leaves the caller's Picture as it was.
 */
#include "toolkit/picture_decode.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <utility>

#include "core/little_endian.h"
#include "toolkit/pcx_decoder.h"

namespace mx::tk {
namespace {

quint32 ReadU32(const QByteArray& bytes, qsizetype at) {
    return LoadLe32(bytes.constData() + at);
}

int ReadU16(const QByteArray& bytes, qsizetype at) {
    return LoadLe16(bytes.constData() + at);
}

// Always returns false so that a caller can write return Fail(...); the failure is only filled in
// when the caller asked for one.
bool Fail(PictureFailure* failure, PictureError code, QString message) {
    if (failure != nullptr) {
        *failure = PictureFailure{code, std::move(message)};
    }
    return false;
}

bool WithinLimits(QSize size) {
    return WithinPictureLimits(ImageSize{size.width(), size.height()});
}

// A delay of 0 or 19 ms becomes 100 ms; 20 ms and above are kept as given.
int FrameDelay(int delay_ms) {
    return delay_ms < kPictureMinDelayMs ? kPictureDefaultDelayMs : delay_ms;
}

bool DecodeWithQt(const QByteArray& bytes, PictureFormat format, Picture* picture,
                  PictureFailure* failure) {
    const char* qt_format = format == PictureFormat::kJpeg  ? "jpeg"
                            : format == PictureFormat::kBmp ? "bmp"
                            : format == PictureFormat::kGif ? "gif"
                                                            : "ico";  // Qt reads cursors as icons
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qt_format);
    // The sniffed format is final: Qt must not switch to another reader it recognises.
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);

    // The size from the header, read before any pixels, lets an oversized picture be refused
    // before Qt allocates for it; when Qt cannot say the size, only the checks on each decoded
    // frame below apply.
    const QSize declared = reader.size();
    if (declared.isValid() && !WithinLimits(declared)) {
        return Fail(failure, PictureError::kTooLarge, QStringLiteral("picture too large"));
    }
    // Icons and cursors hold several sizes of one picture, not an animation: the first
    // entry is shown. Qt's icon reader also never reports an end, so the count must be ours.
    const int count = format == PictureFormat::kGif ? reader.imageCount() : 1;
    if (count < 1) {
        return Fail(failure, PictureError::kUnreadable, QStringLiteral("no frame"));
    }
    // For example a 1000 by 1000 GIF of 40 frames needs 40,000,000 pixels, above the 33,554,432 of
    // kPictureMaxFramePixels, and is refused before the first frame is read.
    if (declared.isValid() &&
        qint64{declared.width()} * declared.height() * count > kPictureMaxFramePixels) {
        return Fail(failure, PictureError::kTooLarge, QStringLiteral("animation too large"));
    }

    Picture decoded;
    decoded.format = format;
    qint64 total_pixels = 0;
    for (int i = 0; i < count; ++i) {
        QImage image;
        if (!reader.read(&image) || image.isNull()) {
            return Fail(failure, PictureError::kUnreadable,
                        QStringLiteral("frame %1: %2").arg(i).arg(reader.errorString()));
        }
        // The sizes actually decoded are summed and checked too, since the declared size may be
        // invalid and then checked nothing.
        total_pixels += qint64{image.width()} * image.height();
        if (!WithinLimits(image.size()) || total_pixels > kPictureMaxFramePixels) {
            return Fail(failure, PictureError::kTooLarge, QStringLiteral("picture too large"));
        }
        decoded.frames.push_back(
            PictureFrame{std::move(image), FrameDelay(reader.nextImageDelay())});
    }
    // Qt's loop count uses -1 for endless play, as Picture does; a single frame has nothing to
    // repeat, so it gets 0.
    decoded.loop_count = count > 1 ? reader.loopCount() : 0;
    *picture = std::move(decoded);
    return true;
}

bool DecodePcxPicture(const QByteArray& bytes, Picture* picture, PictureFailure* failure) {
    const std::span<const std::uint8_t> data(
        reinterpret_cast<const std::uint8_t*>(bytes.constData()),
        static_cast<std::size_t>(bytes.size()));
    PcxImage pcx;
    PcxFailure pcx_failure;
    if (!DecodePcx(data, &pcx, &pcx_failure)) {
        // Only running out of run-length data counts as truncation and only the size limits as too
        // large; every other PCX fault is unreadable.
        const PictureError code =
            pcx_failure.code == PcxError::kShortData  ? PictureError::kTruncated
            : pcx_failure.code == PcxError::kTooLarge ? PictureError::kTooLarge
                                                      : PictureError::kUnreadable;
        return Fail(failure, code,
                    QStringLiteral("PCX %1 at byte %2: %3")
                        .arg(QLatin1StringView(PcxErrorName(pcx_failure.code)))
                        .arg(pcx_failure.offset)
                        .arg(QString::fromStdString(pcx_failure.message)));
    }
    // A QImage whose buffer cannot be allocated is null, which is reported as too large.
    QImage image(pcx.width, pcx.height, QImage::Format_Indexed8);
    if (image.isNull()) {
        return Fail(failure, PictureError::kTooLarge, QStringLiteral("no memory for the picture"));
    }
    // The PCX palette is already opaque 0xAARRGGBB, the layout of QRgb, so it becomes the colour
    // table unchanged.
    image.setColorTable(QList<QRgb>(pcx.palette.begin(), pcx.palette.end()));
    const auto width = static_cast<std::size_t>(pcx.width);
    // Copied row by row because QImage pads each scan line to four bytes while the PCX indices
    // have none: with width 3, each image row has 4 bytes but takes 3 indices.
    for (int y = 0; y < pcx.height; ++y) {
        const auto* row = pcx.indices.data() + static_cast<std::size_t>(y) * width;
        std::copy_n(row, width, image.scanLine(y));
    }
    Picture decoded;
    decoded.format = PictureFormat::kPcx;
    decoded.frames.push_back(PictureFrame{std::move(image), 0});
    *picture = std::move(decoded);
    return true;
}

}  // namespace

// Walks the marker segments from after the start-of-image marker, skipping each by its stated
// length and scanning entropy data byte by byte after each start-of-scan; true only on reaching
// the end-of-image marker, false as soon as the data ends.
bool JpegIsComplete(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype pos = 2;  // past the start-of-image marker
    for (;;) {
        // Like libjpeg, step over stray bytes and fill bytes before a marker.
        while (pos < size && data[pos] != 0xFF) {
            ++pos;
        }
        while (pos < size && data[pos] == 0xFF) {
            ++pos;
        }
        if (pos >= size) {
            return false;
        }
        const unsigned char marker = data[pos++];
        if (marker == 0xD9) {
            return true;
        }
        // These markers carry no length field: 0x01 and the restart markers 0xD0 to 0xD7 stand
        // alone, and 0x00 is a stuffed byte.
        const bool standalone = marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
        if (standalone || marker == 0x00) {
            continue;
        }
        if (pos + 2 > size) {
            return false;
        }
        // The big-endian length counts its own two bytes, so below 2 is malformed; for FF E0 00 10
        // the length 16 moves pos past the two length bytes and 14 bytes of payload.
        const int length = (data[pos] << 8) | data[pos + 1];
        if (length < 2 || pos + length > size) {
            return false;
        }
        pos += length;
        if (marker == 0xDA) {
            // Entropy-coded data: 0xFF is stuffed as FF 00 and restart markers may
            // appear, so the scan ends at the first other marker.
            for (;; ++pos) {
                // Each step needs the byte after pos to tell a stuffed or restart pair from a
                // marker; the loop stops with pos on that marker's 0xFF, which the outer loop then
                // reads.
                if (pos + 1 >= size) {
                    return false;
                }
                const unsigned char next = data[pos + 1];
                if (data[pos] == 0xFF && next != 0x00 && next != 0xFF &&
                    !(next >= 0xD0 && next <= 0xD7)) {
                    break;
                }
            }
        }
    }
}

bool GifIsComplete(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    constexpr qsizetype kScreenEnd = 13;  // signature and logical screen descriptor
    constexpr unsigned char kHasTable = 0x80;
    const auto table_size = [](unsigned char flags) {
        // A colour table holds 2^(n+1) entries of three bytes, n being the low three flag bits:
        // flags 0x87 give 3 << 8 = 768 bytes, and no table gives 0.
        return (flags & kHasTable) != 0 ? qsizetype{3} << ((flags & 0x07) + 1) : 0;
    };
    // Data sub-blocks: a length byte, that many bytes, until a zero length.
    const auto skip_sub_blocks = [&](qsizetype pos) -> qsizetype {
        while (pos < size) {
            const unsigned char length = data[pos++];
            if (length == 0) {
                return pos;
            }
            pos += length;
        }
        return -1;
    };
    if (size < kScreenEnd) {
        return false;
    }
    qsizetype pos = kScreenEnd + table_size(data[10]);
    while (pos >= 0 && pos < size) {
        const unsigned char block = data[pos++];
        if (block == 0x3B) {
            return true;
        }
        if (block == 0x21) {  // extension: a label, then sub-blocks
            pos = pos < size ? skip_sub_blocks(pos + 1) : -1;
        } else if (block == 0x2C) {  // image: descriptor, local table, code size, sub-blocks
            constexpr qsizetype kDescriptor = 9;
            if (pos + kDescriptor > size) {
                return false;
            }
            // The descriptor's last byte holds the local table flags, and the extra byte is the
            // LZW minimum code size; with no local table pos moves 10 bytes to the first
            // sub-block.
            pos += kDescriptor + table_size(data[pos + kDescriptor - 1]) + 1;
            pos = skip_sub_blocks(pos);
        } else {
            return false;
        }
    }
    // Reached once the blocks run past the end of the data without a trailer.
    return false;
}

bool BmpIsComplete(const QByteArray& bytes) {
    constexpr qsizetype kFileHeader = 14;
    constexpr quint32 kCoreHeader = 12;
    constexpr quint32 kRunLength8 = 1;
    constexpr quint32 kRunLength4 = 2;
    if (bytes.size() < kFileHeader + 4) {
        return false;
    }
    // Bytes 10 to 13 give where the pixel array starts; a 12-byte core header has 16-bit width,
    // height and bit count, larger headers 32-bit ones plus compression and image size.
    const qint64 pixels_at = ReadU32(bytes, 10);
    const quint32 header_size = ReadU32(bytes, kFileHeader);
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    quint32 compression = 0;
    qint64 image_size = 0;
    if (header_size == kCoreHeader) {
        if (bytes.size() < kFileHeader + 12) {
            return false;
        }
        width = ReadU16(bytes, 18);
        height = ReadU16(bytes, 20);
        bits = ReadU16(bytes, 24);
    } else {
        if (bytes.size() < kFileHeader + 40) {
            return false;
        }
        width = static_cast<qint32>(ReadU32(bytes, 18));
        height = static_cast<qint32>(ReadU32(bytes, 22));
        bits = ReadU16(bytes, 28);
        compression = ReadU32(bytes, 30);
        image_size = ReadU32(bytes, 34);
    }
    if (pixels_at > bytes.size()) {
        return false;
    }
    const qint64 room = bytes.size() - pixels_at;
    if (compression == kRunLength8 || compression == kRunLength4) {
        // Run-length data has no fixed size; only the size the header states can be checked.
        return image_size <= room;
    }
    // Width and bit count are below 2^32 and 2^16, so the stride cannot overflow; the row
    // count is compared by division because stride * rows could.
    const qint64 stride = (std::abs(width) * bits + 31) / 32 * 4;
    // A zero stride, from zero width or zero bits, needs no pixel bytes at all.
    return stride == 0 || std::abs(height) <= room / stride;
}

bool DecodePicture(const QByteArray& bytes, Picture* picture, PictureFailure* failure) {
    const PictureFormat format =
        ImageFormatOf(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    switch (format) {
        case PictureFormat::kNone:
            return Fail(failure, PictureError::kUnknownFormat,
                        QStringLiteral("leading bytes name no picture format"));
        case PictureFormat::kPcx:
            return DecodePcxPicture(bytes, picture, failure);
        case PictureFormat::kJpeg:
            if (!JpegIsComplete(bytes)) {
                return Fail(failure, PictureError::kTruncated,
                            QStringLiteral("JPEG without an end after its last scan"));
            }
            break;
        case PictureFormat::kBmp:
            if (!BmpIsComplete(bytes)) {
                return Fail(failure, PictureError::kTruncated,
                            QStringLiteral("BMP shorter than its pixel array"));
            }
            break;
        case PictureFormat::kGif:
            if (!GifIsComplete(bytes)) {
                return Fail(failure, PictureError::kTruncated,
                            QStringLiteral("GIF blocks end before the trailer"));
            }
            break;
        // Icons and cursors get no completeness check and go to Qt as they are.
        case PictureFormat::kIcon:
        case PictureFormat::kCursor:
            break;
    }
    return DecodeWithQt(bytes, format, picture, failure);
}

}  // namespace mx::tk

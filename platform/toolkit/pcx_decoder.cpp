#include "toolkit/pcx_decoder.h"

#include <algorithm>
#include <utility>

#include "core/little_endian.h"

namespace mx::tk {
namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteSize = 769;  // the 0x0C marker and 256 RGB triples
constexpr std::uint8_t kManufacturer = 0x0A;
constexpr std::uint8_t kPaletteMarker = 0x0C;
// A run byte has its two top bits set; its low six bits count the repeats.
constexpr std::uint8_t kRunFlag = 0xC0;
constexpr std::uint8_t kRunCountMask = 0x3F;
constexpr std::int64_t kLongestRun = 63;

int ReadU16(std::span<const std::uint8_t> data, std::size_t at) {
    return LoadLe16(data.data() + at);
}

bool Fail(PcxFailure* failure, PcxError code, std::string message, std::size_t offset) {
    if (failure != nullptr) {
        *failure = PcxFailure{code, std::move(message), offset};
    }
    return false;
}

// The run-length stream is read as one sequence of scan-line bytes: writers disagree on
// whether a run may cross the end of a scan line, and reading it as a stream accepts both.
class RunReader {
  public:
    RunReader(std::span<const std::uint8_t> data, std::size_t begin, std::size_t end)
        : data_(data), pos_(begin), end_(end) {}

    bool Next(std::uint8_t* out) {
        // A run of zero repeats writes nothing, so skip runs until one has bytes to give.
        while (repeat_ == 0) {
            if (pos_ >= end_) {
                return false;
            }
            const std::uint8_t byte = data_[pos_++];
            if ((byte & kRunFlag) != kRunFlag) {
                *out = byte;
                return true;
            }
            if (pos_ >= end_) {
                return false;
            }
            repeat_ = byte & kRunCountMask;
            value_ = data_[pos_++];
        }
        --repeat_;
        *out = value_;
        return true;
    }

    std::size_t Position() const { return pos_; }

  private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_;
    std::size_t end_;
    int repeat_ = 0;
    std::uint8_t value_ = 0;
};

// What the header says of the picture, and where its scan lines end.
struct PcxLayout {
    int bits = 0;  // per pixel: 8 or 1
    int width = 0;
    int height = 0;
    int bytes_per_line = 0;
    std::size_t data_end = 0;  // the scan lines run from the header to here
};

// The 128-byte header: a run-length PCX of a kind this reader takes, of a size it accepts.
bool ReadHeader(std::span<const std::uint8_t> data, PcxLayout& layout, PcxFailure* failure) {
    if (data.size() < kHeaderSize) {
        return Fail(failure, PcxError::kTooShort, "fewer than 128 bytes", data.size());
    }
    if (data[0] != kManufacturer) {
        return Fail(failure, PcxError::kNotPcx, "first byte is not 0x0A", 0);
    }
    if (data[2] != 1) {
        return Fail(failure, PcxError::kBadEncoding, "encoding is not run-length", 2);
    }
    const int bits = data[3];
    const int planes = data[65];
    if (planes != 1 || (bits != 8 && bits != 1)) {
        return Fail(failure, PcxError::kUnsupportedDepth,
                    "only 8 or 1 bits per pixel in one plane are read",
                    bits != 8 && bits != 1 ? 3 : 65);
    }
    const int xmin = ReadU16(data, 4);
    const int ymin = ReadU16(data, 6);
    const int xmax = ReadU16(data, 8);
    const int ymax = ReadU16(data, 10);
    const int bytes_per_line = ReadU16(data, 66);
    if (xmax < xmin || ymax < ymin) {
        return Fail(failure, PcxError::kBadSize, "window maximum below its minimum", 4);
    }
    const int width = xmax - xmin + 1;
    const int height = ymax - ymin + 1;
    if (width > kPcxMaxSide || height > kPcxMaxSide ||
        std::int64_t{width} * height > kPcxMaxPixels) {
        return Fail(failure, PcxError::kTooLarge, "picture larger than the reader accepts", 4);
    }
    if (bytes_per_line < (width * bits + 7) / 8) {
        return Fail(failure, PcxError::kBadSize, "bytes per line too few for the width", 66);
    }
    layout.bits = bits;
    layout.width = width;
    layout.height = height;
    layout.bytes_per_line = bytes_per_line;
    return true;
}

// Where the scan lines end: before the palette of an 8-bit picture, else at the end of the
// file. Refused when they are too short to fill the picture.
bool FindScanLines(std::span<const std::uint8_t> data, PcxLayout& layout, PcxFailure* failure) {
    std::size_t data_end = data.size();
    if (layout.bits == 8) {
        if (data.size() < kHeaderSize + kPaletteSize ||
            data[data.size() - kPaletteSize] != kPaletteMarker) {
            return Fail(failure, PcxError::kNoPalette, "no 256-colour palette at the end",
                        data.size() < kPaletteSize ? 0 : data.size() - kPaletteSize);
        }
        data_end = data.size() - kPaletteSize;
    }

    // A run turns two bytes into at most 63, so data this short cannot fill the picture;
    // saying so before allocating keeps a small file from claiming a huge buffer.
    const std::int64_t needed = std::int64_t{layout.bytes_per_line} * layout.height;
    const auto available = static_cast<std::int64_t>(data_end - kHeaderSize);
    if (available * kLongestRun < 2 * needed) {
        return Fail(failure, PcxError::kShortData, "run-length data shorter than the picture",
                    data_end);
    }
    layout.data_end = data_end;
    return true;
}

// The pixels' palette indices, row by row; a 1-bit pixel is 0 (black) or 1 (white).
bool ReadScanLines(std::span<const std::uint8_t> data, const PcxLayout& layout,
                   std::vector<std::uint8_t>& indices, PcxFailure* failure) {
    indices.resize(static_cast<std::size_t>(layout.width) *
                   static_cast<std::size_t>(layout.height));
    std::vector<std::uint8_t> line(static_cast<std::size_t>(layout.bytes_per_line));
    RunReader reader(data, kHeaderSize, layout.data_end);
    auto out = indices.begin();
    for (int y = 0; y < layout.height; ++y) {
        for (std::uint8_t& byte : line) {
            if (!reader.Next(&byte)) {
                return Fail(failure, PcxError::kShortData,
                            "run-length data ends at scan line " + std::to_string(y),
                            reader.Position());
            }
        }
        if (layout.bits == 8) {
            out = std::copy_n(line.begin(), layout.width, out);
        } else {
            for (int x = 0; x < layout.width; ++x) {
                const auto index = static_cast<std::size_t>(x / 8);
                *out++ = static_cast<std::uint8_t>((line[index] >> (7 - x % 8)) & 1);
            }
        }
    }
    return true;
}

// The 256 colours after the scan lines of an 8-bit picture; black and white for a 1-bit one.
std::vector<std::uint32_t> ReadPalette(std::span<const std::uint8_t> data,
                                       const PcxLayout& layout) {
    if (layout.bits != 8)
        return {0xFF000000u, 0xFFFFFFFFu};
    std::vector<std::uint32_t> palette(256);
    std::size_t at = data.size() - kPaletteSize + 1;
    for (std::uint32_t& colour : palette) {
        colour = 0xFF000000u | (std::uint32_t{data[at]} << 16) |
                 (std::uint32_t{data[at + 1]} << 8) | data[at + 2];
        at += 3;
    }
    return palette;
}

}  // namespace

const char* PcxErrorName(PcxError code) {
    switch (code) {
        case PcxError::kNone:
            return "none";
        case PcxError::kTooShort:
            return "too short";
        case PcxError::kNotPcx:
            return "not pcx";
        case PcxError::kBadEncoding:
            return "bad encoding";
        case PcxError::kUnsupportedDepth:
            return "unsupported depth";
        case PcxError::kBadSize:
            return "bad size";
        case PcxError::kTooLarge:
            return "too large";
        case PcxError::kNoPalette:
            return "no palette";
        case PcxError::kShortData:
            return "short data";
    }
    return "unknown";
}

bool DecodePcx(std::span<const std::uint8_t> data, PcxImage* image, PcxFailure* failure) {
    PcxLayout layout;
    if (!ReadHeader(data, layout, failure) || !FindScanLines(data, layout, failure))
        return false;
    PcxImage decoded;
    decoded.width = layout.width;
    decoded.height = layout.height;
    if (!ReadScanLines(data, layout, decoded.indices, failure))
        return false;
    decoded.palette = ReadPalette(data, layout);
    *image = std::move(decoded);
    return true;
}

}  // namespace mx::tk

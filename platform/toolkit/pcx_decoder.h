#pragma once
// Our own reader for ZSoft PCX pictures, since no PCX reader exists for Qt 6 here.
// Two kinds are read: 256 colours (8 bits per pixel, one plane, the palette in the last
// 769 bytes after the byte 0x0C) and black and white (1 bit per pixel, one plane).
// Every other kind is refused. Plain C++ over bytes, so it can be fed anything.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/picture_limits.h"

namespace mx::tk {

// Limits that keep a hostile header from asking for gigabytes: those of every picture.
inline constexpr int kPcxMaxSide = kPictureMaxSide;
inline constexpr std::int64_t kPcxMaxPixels = kPictureMaxPixels;

enum class PcxError {
    kNone = 0,
    kTooShort,          // fewer bytes than the 128-byte header
    kNotPcx,            // the first byte is not 0x0A
    kBadEncoding,       // encoding other than 1 (run-length)
    kUnsupportedDepth,  // neither 8 bits in one plane nor 1 bit in one plane
    kBadSize,           // a window with max < min, or bytes per line too small
    kTooLarge,          // beyond kPcxMaxSide or kPcxMaxPixels
    kNoPalette,         // 8 bits per pixel without the 0x0C palette at the end
    kShortData,         // the run-length data ends before the last scan line
};

struct PcxFailure {
    PcxError code = PcxError::kNone;
    std::string message;
    std::size_t offset = 0;  // byte position in the input where the fault was found
};

struct PcxImage {
    int width = 0;
    int height = 0;
    // width * height palette indices, rows top to bottom, no padding.
    std::vector<std::uint8_t> indices;
    // 0xAARRGGBB, opaque; 256 entries for 8-bit pictures, 2 for 1-bit ones.
    std::vector<std::uint32_t> palette;
};

// Decodes a whole PCX file. On failure returns false, fills `failure` (when given) and
// leaves `image` untouched. 1-bit pictures are always black (0) and white (1): writers
// of monochrome files often leave the header's 16-colour palette zeroed, so its first
// two entries cannot be trusted.
bool DecodePcx(std::span<const std::uint8_t> data, PcxImage* image, PcxFailure* failure);

// The name of a code, for messages and test output.
const char* PcxErrorName(PcxError code);

}  // namespace mx::tk

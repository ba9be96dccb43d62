/*
 * Tells a picture's format from its leading bytes alone, trying each signature in turn and giving
 * kNone when none matches, including for a buffer shorter than every signature.
 */
#include "core/image_format.h"

namespace mx {

ImageFormat ImageFormatOf(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xD8")) {
        return ImageFormat::kJpeg;
    }
    if (bytes.starts_with("BM")) {
        return ImageFormat::kBmp;
    }
    // The length 4 is spelled out because a literal starting with a NUL byte would otherwise make
    // an empty view, and every buffer starts with that.
    if (bytes.starts_with(std::string_view("\0\0\1\0", 4))) {
        return ImageFormat::kIcon;
    }
    if (bytes.starts_with(std::string_view("\0\0\2\0", 4))) {
        return ImageFormat::kCursor;
    }
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) {
        return ImageFormat::kGif;
    }
    if (bytes.starts_with('\x0A')) {
        return ImageFormat::kPcx;
    }
    return ImageFormat::kNone;
}

}  // namespace mx

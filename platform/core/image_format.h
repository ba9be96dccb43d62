#pragma once
// Telling a picture's format from its leading bytes. Plain bytes in, no Qt, so that the
// picture box and the bank tool agree on what counts as a picture.
#include <string_view>

namespace mx {

// The file name never counts: the leading bytes alone decide. PNG and every other
// format Qt could read are deliberately kNone, so they show nothing.
enum class ImageFormat { kNone, kJpeg, kBmp, kIcon, kCursor, kGif, kPcx };

// JPEG FF D8, BMP "BM", icon 00 00 01 00, cursor 00 00 02 00, GIF87a/GIF89a, PCX 0A.
ImageFormat ImageFormatOf(std::string_view bytes);

}  // namespace mx

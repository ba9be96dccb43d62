#pragma once
// How large a picture the program shows, judged before it is read: the file's size on disk
// and the size its header declares. No Qt, so that the picture box and the bank tool's
// check apply one rule.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>

namespace mx {

// A question's picture is read whole on every visit to the question. A larger file is not
// read at all and shows nothing: a careless 100 MB photograph would otherwise freeze the
// window for seconds on each visit. 32 MiB is many times any picture a question needs.
inline constexpr std::uint64_t kPictureMaxFileBytes = std::uint64_t{32} << 20;

// The largest picture the decoders make, so that a careless or hostile header cannot ask
// for gigabytes: 16 Mi pixels are 64 MiB decoded, well inside Qt's own allocation limit.
inline constexpr int kPictureMaxSide = 16384;
inline constexpr std::int64_t kPictureMaxPixels = std::int64_t{16} * 1024 * 1024;

struct ImageSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

bool WithinPictureLimits(ImageSize size);

// The width and height that the header of the picture in `in` declares, read from the
// header alone: JPEG (its frame header, found by stepping over the segments before it by
// their lengths), BMP, GIF (the logical screen), icon and cursor (the first entry, or the
// PNG inside it) and PCX. Nothing for another format or a header cut short.
std::optional<ImageSize> DeclaredImageSize(std::istream& in);

// Why a picture file shows nothing, as far as its size and its header tell.
enum class PictureRefusal {
    kNone,
    kFileTooLarge,   // more than kPictureMaxFileBytes on disk
    kImageTooLarge,  // the header declares more than the limits above
};

struct PictureFileCheck {
    PictureRefusal refusal = PictureRefusal::kNone;
    std::uint64_t file_bytes = 0;
    std::optional<ImageSize> declared;  // read only when the file is not too large
};

// `in` is the open file, `file_bytes` its size as the file system tells it (stat): a file
// too large is refused without a byte of it read; otherwise only the header is read.
PictureFileCheck CheckPictureFile(std::istream& in, std::uint64_t file_bytes);
// The same for the file at `path`; nothing when it cannot be opened.
std::optional<PictureFileCheck> CheckPictureFile(const std::string& path);

}  // namespace mx

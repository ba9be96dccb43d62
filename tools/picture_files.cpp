#include "picture_files.h"

#include <algorithm>
#include <system_error>

#include "window/picture_file.h"

namespace mx::tools {
namespace {

// The program finds nothing for these names; they are told apart from a missing file
// only to say why.
bool LeadsOutside(std::string_view name) {
    if (name.starts_with('\\') || name.starts_with('/'))
        return true;
    const std::size_t first_end = name.find_first_of("\\/");
    if (name.substr(0, first_end).find(':') != std::string_view::npos)
        return true;
    std::size_t at = 0;
    while (at <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("\\/", at), name.size());
        if (name.substr(at, end - at) == "..")
            return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

PictureFormat RecognisePicture(std::string_view bytes) {
    const auto starts = [bytes](std::string_view prefix) { return bytes.starts_with(prefix); };
    if (starts("\xFF\xD8"))
        return PictureFormat::Jpeg;
    if (starts("BM"))
        return PictureFormat::Bmp;
    if (starts(std::string_view("\0\0\1\0", 4)))
        return PictureFormat::Icon;
    if (starts(std::string_view("\0\0\2\0", 4)))
        return PictureFormat::Cursor;
    if (starts("GIF87a") || starts("GIF89a"))
        return PictureFormat::Gif;
    if (bytes.size() >= 4 && bytes[0] == '\x0A' && (bytes[3] == 8 || bytes[3] == 1)) {
        return PictureFormat::Pcx;
    }
    return PictureFormat::None;
}

const char* PictureFormatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::None:
            return "unknown";
        case PictureFormat::Jpeg:
            return "JPEG";
        case PictureFormat::Bmp:
            return "BMP";
        case PictureFormat::Icon:
            return "icon";
        case PictureFormat::Cursor:
            return "cursor";
        case PictureFormat::Gif:
            return "GIF";
        case PictureFormat::Pcx:
            return "PCX";
    }
    return "unknown";
}

PictureLookup FindPicture(const std::filesystem::path& folder, std::string_view name) {
    namespace fs = std::filesystem;
    PictureLookup lookup;
    if (LeadsOutside(name)) {
        lookup.status = PictureStatus::Outside;
        return lookup;
    }
    // The program's own lookup, so that check finds exactly what the exam shows.
    const std::optional<std::string> found = ResolvePicturePath(folder.string(), std::string(name));
    if (!found)
        return lookup;
    lookup.path = *found;
    std::string exact(name);
    std::replace(exact.begin(), exact.end(), '\\', '/');
    const bool same_spelling =
        (folder / exact).lexically_normal() == lookup.path.lexically_normal();
    lookup.status = same_spelling ? PictureStatus::Found : PictureStatus::FoundOtherCase;
    return lookup;
}

}  // namespace mx::tools

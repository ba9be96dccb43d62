#include "picture_files.h"

#include <system_error>
#include <vector>

namespace mx::tools {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The path's parts; false when it leaves the folder: an absolute path, a drive
// letter, or more ".." than folders before them.
bool SplitName(std::string_view name, std::vector<std::string>& parts) {
    if (name.starts_with('\\') || name.starts_with('/'))
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    std::string part;
    const auto flush = [&parts, &part]() {
        if (part == "..") {
            if (parts.empty())
                return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
        return true;
    };
    for (const char c : name) {
        if (c == '\\' || c == '/') {
            if (!flush())
                return false;
        } else {
            part += c;
        }
    }
    return flush();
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
    std::vector<std::string> parts;
    if (!SplitName(name, parts)) {
        lookup.status = PictureStatus::Outside;
        return lookup;
    }
    if (parts.empty())
        return lookup;
    fs::path at = folder;
    bool exact = true;
    std::error_code error;
    for (const std::string& part : parts) {
        fs::path next = at / part;
        if (!fs::exists(next, error)) {
            next.clear();
            for (const auto& entry : fs::directory_iterator(at, error)) {
                if (SameLetters(entry.path().filename().string(), part)) {
                    next = entry.path();
                    exact = false;
                    break;
                }
            }
            if (next.empty())
                return lookup;
        }
        at = std::move(next);
    }
    if (!fs::is_regular_file(at, error))
        return lookup;
    lookup.status = exact ? PictureStatus::Found : PictureStatus::FoundOtherCase;
    lookup.path = at;
    return lookup;
}

}  // namespace mx::tools

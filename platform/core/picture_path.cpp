#include "core/picture_path.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "core/ascii_case.h"
#include "core/picture_limits.h"

namespace mx {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> SplitComponents(const std::string& name) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : name) {
        if (c == '/' || c == '\\') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// The entry of `folder` named `component`, exactly or else ignoring ASCII case.
std::optional<fs::path> FindEntry(const fs::path& folder, const std::string& component) {
    std::error_code error;
    const fs::path exact = folder / component;
    if (fs::exists(exact, error))
        return exact;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (SameIgnoringAsciiCase(entry, component))
            matches.push_back(entry);
    }
    if (matches.empty())
        return std::nullopt;
    std::sort(matches.begin(), matches.end());
    return folder / matches.front();
}

}  // namespace

std::optional<std::string> ResolvePicturePath(const std::string& picture_folder,
                                              const std::string& stored_name) {
    if (stored_name.empty())
        return std::nullopt;
    const std::vector<std::string> parts = SplitComponents(stored_name);
    // "\a.jpg", "/a.jpg" and "C:\a.jpg" name places outside the folder.
    if (parts.front().empty() || parts.front().find(':') != std::string::npos)
        return std::nullopt;
    fs::path current = picture_folder;
    for (const std::string& part : parts) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            return std::nullopt;
        const std::optional<fs::path> next = FindEntry(current, part);
        if (!next)
            return std::nullopt;
        current = *next;
    }
    std::error_code error;
    if (!fs::is_regular_file(current, error))
        return std::nullopt;
    return current.string();
}

std::string ReadPictureBytes(const std::string& program_directory, const std::string& stored_name) {
    const std::optional<std::string> path =
        ResolvePicturePath(program_directory + "/picture", stored_name);
    if (!path)
        return {};
    std::error_code error;
    const std::uintmax_t size = fs::file_size(*path, error);
    if (error)
        return {};
    std::ifstream file(*path, std::ios::binary);
    if (!file)
        return {};
    // Judged by its size and header before it is read: a picture that would show nothing
    // is never read whole.
    if (CheckPictureFile(file, size).refusal != PictureRefusal::kNone)
        return {};
    file.clear();
    file.seekg(0);
    // One byte more than measured is asked for, so that a file that changed since it was
    // measured (and might now be past the limit) is noticed; it shows nothing this time.
    const auto wanted = static_cast<std::size_t>(size) + 1;
    std::string bytes(wanted, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(wanted));
    const auto filled = static_cast<std::size_t>(file.gcount());
    if (file.bad() || filled != size)
        return {};
    bytes.resize(filled);
    return bytes;
}

}  // namespace mx

#include "core/picture_path.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <tuple>

#include "core/folder_listing.h"
#include "core/gbk_conversion.h"
#include "core/picture_limits.h"

namespace mx {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> SplitComponents(std::string_view name) {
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

enum class Kind { kFolder, kFile };

bool IsKind(const std::string& path, Kind kind) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return false;
    return kind == Kind::kFolder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

std::string Join(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name;
    return path;
}

// The part as Windows opens it: without the dots and blanks at its end. Never "." or "..",
// since it never ends in a dot.
std::string_view WithoutTrailingDots(std::string_view part) {
    while (!part.empty() && (part.back() == '.' || part.back() == ' '))
        part.remove_suffix(1);
    return part;
}

struct Step {
    std::string path;
    std::string text;  // the entry's name as text
    unsigned leniency = 0;
};

// The entry of `folder` that `part` names, of the wanted kind (see FindPictureFile for the
// order), and what finding it took.
std::optional<Step> FindEntry(const std::string& folder, const std::string& part, Kind kind) {
    if (IsKind(Join(folder, part), kind))
        return Step{Join(folder, part), part, 0};
    const std::optional<std::string> gbk = Utf8ToGbkStrict(part);
    if (gbk && *gbk != part && IsKind(Join(folder, *gbk), kind))
        return Step{Join(folder, *gbk), part, kPictureGbkName};

    struct Candidate {
        ListedName entry;
        unsigned leniency = 0;
        auto Rank() const {
            return std::make_tuple((leniency & kPictureTrailingDots) != 0,
                                   (leniency & kPictureOtherCase) != 0, entry.gbk,
                                   std::string_view(entry.name));
        }
    };
    std::vector<Candidate> candidates;
    const auto add = [&](std::string_view wanted, unsigned trimmed) {
        for (ListedName& entry : ListedNamesMatching(folder, wanted)) {
            const unsigned leniency = trimmed | (entry.text != wanted ? kPictureOtherCase : 0u) |
                                      (entry.gbk ? kPictureGbkName : 0u);
            candidates.push_back(Candidate{std::move(entry), leniency});
        }
    };
    add(part, 0);
    const std::string_view trimmed = WithoutTrailingDots(part);
    if (!trimmed.empty() && trimmed.size() != part.size())
        add(trimmed, kPictureTrailingDots);
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.Rank() < b.Rank(); });
    for (const Candidate& candidate : candidates) {
        const std::string path = Join(folder, candidate.entry.name);
        if (IsKind(path, kind))
            return Step{path, candidate.entry.text, candidate.leniency};
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureFile> FindPictureFile(const std::string& picture_folder,
                                           std::string_view stored_name) {
    if (stored_name.empty() || stored_name.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::vector<std::string> parts = SplitComponents(stored_name);
    // "\a.jpg", "/a.jpg" and "C:\a.jpg" name places outside the folder.
    if (parts.front().empty() || parts.front().find(':') != std::string::npos)
        return std::nullopt;
    if (std::find(parts.begin(), parts.end(), "..") != parts.end())
        return std::nullopt;
    std::vector<const std::string*> steps;
    for (const std::string& part : parts) {
        if (!part.empty() && part != ".")
            steps.push_back(&part);
    }
    if (steps.empty())
        return std::nullopt;
    PictureFile found{picture_folder, "", 0};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Kind kind = i + 1 == steps.size() ? Kind::kFile : Kind::kFolder;
        const std::optional<Step> next = FindEntry(found.path, *steps[i], kind);
        if (!next)
            return std::nullopt;
        found.path = next->path;
        found.text += (i == 0 ? "" : "/") + next->text;
        found.leniency |= next->leniency;
    }
    return found;
}

std::optional<std::string> ResolvePicturePath(const std::string& picture_folder,
                                              std::string_view stored_name) {
    std::optional<PictureFile> found = FindPictureFile(picture_folder, stored_name);
    if (!found)
        return std::nullopt;
    return std::move(found->path);
}

PictureFolder FindPictureFolder(const std::string& program_directory) {
    PictureFolder folder;
    const std::string exact = Join(program_directory, "picture");
    if (IsKind(exact, Kind::kFolder))
        folder.path = exact;
    for (const ListedName& entry : ListedNamesMatching(program_directory, "picture")) {
        const std::string path = Join(program_directory, entry.name);
        if (path == folder.path || !IsKind(path, Kind::kFolder))
            continue;
        if (folder.path)
            folder.others.push_back(path);
        else
            folder.path = path;
    }
    return folder;
}

namespace {

// FindPictureFolder's choice without the folders it leaves out, so that a visit to a
// question costs one stat for it when the folder is named exactly.
std::optional<std::string> ChosenPictureFolder(const std::string& program_directory) {
    const std::string exact = Join(program_directory, "picture");
    if (IsKind(exact, Kind::kFolder))
        return exact;
    return FindPictureFolder(program_directory).path;
}

}  // namespace

std::string ReadPictureBytes(const std::string& program_directory, const std::string& stored_name) {
    if (stored_name.empty())
        return {};
    const std::optional<std::string> folder = ChosenPictureFolder(program_directory);
    if (!folder)
        return {};
    const std::optional<std::string> path = ResolvePicturePath(*folder, stored_name);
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

/*
 * Mirrors the exam program's picture handling for the check tool. It picks the picture folder
 * beside a bank and resolves a stored name to a file through the core lookup, after refusing names
 * that lead outside the folder. It reads each file once for its leading bytes and its size check,
 * and words a size refusal as a problem and a fix in the user's language. ShowsAsPicture and
 * CheckPictureSize judge what ReadPictureFacts returns; ShellWord quotes paths for commands shown
 * in fixes.
 */
#include "picture_files.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "core/image_format.h"
#include "core/number_text.h"
#include "core/picture_limits.h"
#include "core/picture_path.h"
#include "tool_locale.h"

namespace mx::tools {
namespace {

// The program finds nothing for these names; they are told apart from a missing file
// only to say why.
bool LeadsOutside(std::string_view name) {
    // A leading separator makes the name absolute.
    if (name.starts_with('\\') || name.starts_with('/'))
        return true;
    const std::size_t first_end = name.find_first_of("\\/");
    // A colon in the first segment, as in "C:\a.jpg", reads as a drive and counts as outside.
    if (name.substr(0, first_end).find(':') != std::string_view::npos)
        return true;
    std::size_t at = 0;
    // The <= lets the segment after the last separator be checked. "a/.." yields "a" then "..",
    // after which at passes the size and the loop stops.
    while (at <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("\\/", at), name.size());
        if (name.substr(at, end - at) == "..")
            return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

bool ShowsAsPicture(std::string_view leading_bytes) {
    switch (ImageFormatOf(leading_bytes)) {
        case ImageFormat::kNone:
            return false;
        case ImageFormat::kPcx:
            // The PCX reader refuses every other depth.
            return leading_bytes.size() >= 4 && (leading_bytes[3] == 8 || leading_bytes[3] == 1);
        default:
            return true;
    }
}

std::string ShellWord(std::string_view path) {
    // An empty path is never plain, so it comes out as ''.
    const bool plain = !path.empty() && std::all_of(path.begin(), path.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("/._-+,:@%").find(c) != std::string_view::npos ||
               static_cast<unsigned char>(c) >= 0x80;
    });
    if (plain)
        return std::string(path);
    std::string quoted = "'";
    for (const char c : path) {
        // A quote closes the quoting, adds an escaped quote and reopens it: it's becomes
        // 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

PictureFolderChoice ChoosePictureFolder(const std::filesystem::path& directory) {
    PictureFolder found = FindPictureFolder(directory.string());
    PictureFolderChoice choice{
        found.path ? std::filesystem::path(*found.path) : directory / "picture", {}};
    for (const std::string& other : found.others)
        choice.others.emplace_back(other);
    return choice;
}

PictureLookup FindPicture(const std::filesystem::path& folder, std::string_view name) {
    PictureLookup lookup;
    // Outside names are refused before any lookup, so they never reach the file system.
    if (LeadsOutside(name)) {
        lookup.status = PictureStatus::Outside;
        return lookup;
    }
    const std::optional<PictureFile> found = FindPictureFile(folder.string(), name);
    // Not found leaves the status at Missing with an empty path.
    if (!found)
        return lookup;
    lookup.status = PictureStatus::Found;
    lookup.path = found->path;
    lookup.text = found->text;
    lookup.leniency = found->leniency;
    return lookup;
}

PictureSizeProblem CheckPictureSize(const std::string& picture,
                                    const std::optional<PictureFileCheck>& check) {
    // An unreadable file has no check and so no size problem to report.
    if (!check)
        return {};
    switch (check->refusal) {
        case PictureRefusal::kNone:
            return {};
        case PictureRefusal::kFileTooLarge:
            return {
                Fill(Translate("the picture \"{picture}\" is {size} bytes, more than the program "
                               "reads ({limit} bytes, {mebibytes} MiB), so it shows nothing"),
                     {{"picture", picture},
                      {"size", NumberText(static_cast<std::int64_t>(check->file_bytes))},
                      {"limit", NumberText(static_cast<std::int64_t>(kPictureMaxFileBytes))},
                      {"mebibytes",
                       NumberText(static_cast<std::int64_t>(kPictureMaxFileBytes >> 20))}}),
                Translate("save it smaller, such as a JPEG of at most a few megabytes")};
        case PictureRefusal::kImageTooLarge:
            return {Fill(Translate("the picture \"{picture}\" declares {width} x {height} pixels, "
                                   "more than the program shows (at most {side} pixels a side and "
                                   "{pixels} pixels in all), so it shows nothing"),
                         {{"picture", picture},
                          {"width", NumberText(check->declared->width)},
                          {"height", NumberText(check->declared->height)},
                          {"side", NumberText(std::int64_t{kPictureMaxSide})},
                          {"pixels", NumberText(kPictureMaxPixels)}}),
                    Translate("scale it down")};
    }
    // Reached only for a refusal value the switch does not name.
    return {};
}

PictureFileFacts ReadPictureFacts(const std::filesystem::path& path, std::size_t head_size) {
    // One read takes a question's picture whole, or at least the part where its header
    // declares the size; the file is read again only for a header further in.
    constexpr std::size_t kFirstRead = std::size_t{64} << 10;
    PictureFileFacts facts;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return facts;
    // Not zeroed first: most pictures are far smaller than the read, and clearing 64 KB for
    // each of tens of thousands cost more than reading them.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kFirstRead);
    in.read(buffer.get(), static_cast<std::streamsize>(kFirstRead));
    std::string start(buffer.get(), static_cast<std::size_t>(in.gcount()));
    std::uint64_t size = start.size();
    // Whole only when fewer than 64 KiB came back. A file of exactly 64 KiB counts as not whole
    // and is measured by seeking to its end.
    const bool whole = size < kFirstRead;
    if (!whole) {
        // The read may leave eof or fail set, which would make seekg fail.
        in.clear();
        const std::streamoff end = in.seekg(0, std::ios::end).tellg();
        // If the size cannot be found, facts stay empty: no head and no check.
        if (end < 0)
            return facts;
        size = static_cast<std::uint64_t>(end);
    }
    facts.head = start.substr(0, head_size);
    // The first check reads the bytes already in memory instead of the file.
    std::istringstream first(std::move(start));
    facts.check = CheckPictureFile(first, size);
    // The file is checked again from its start only when the first 64 KiB neither refused it nor
    // reached the declared size, as for a header further in.
    if (!whole && facts.check->refusal == PictureRefusal::kNone && !facts.check->declared) {
        in.clear();
        // If the seek fails, the first check's result stands.
        if (in.seekg(0))
            facts.check = CheckPictureFile(in, size);
    }
    return facts;
}

}  // namespace mx::tools

#include "picture_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <system_error>

#include "core/image_format.h"
#include "core/number_text.h"
#include "core/picture_limits.h"
#include "core/picture_path.h"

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

PictureLookup FindPicture(const std::filesystem::path& folder, std::string_view name) {
    namespace fs = std::filesystem;
    PictureLookup lookup;
    if (LeadsOutside(name)) {
        lookup.status = PictureStatus::Outside;
        return lookup;
    }
    // A file of exactly that name is what the program's lookup finds first; one stat
    // tells (a bank may name tens of thousands of pictures).
    std::string exact(name);
    std::replace(exact.begin(), exact.end(), '\\', '/');
    struct stat info {};
    if (stat((folder / exact).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        lookup.status = PictureStatus::Found;
        lookup.path = folder / exact;
        return lookup;
    }
    // The program's own lookup, so that check finds exactly what the exam shows.
    const std::optional<std::string> found = ResolvePicturePath(folder.string(), std::string(name));
    if (!found)
        return lookup;
    lookup.path = *found;
    const bool same_spelling =
        (folder / exact).lexically_normal() == lookup.path.lexically_normal();
    lookup.status = same_spelling ? PictureStatus::Found : PictureStatus::FoundOtherCase;
    return lookup;
}

PictureSizeProblem CheckPictureSize(const std::filesystem::path& path) {
    const std::optional<PictureFileCheck> check = CheckPictureFile(path.string());
    if (!check)
        return {};
    switch (check->refusal) {
        case PictureRefusal::kNone:
            return {};
        case PictureRefusal::kFileTooLarge:
            return {"is " + NumberText(static_cast<std::int64_t>(check->file_bytes)) +
                        " bytes, more than the program reads (" +
                        NumberText(static_cast<std::int64_t>(kPictureMaxFileBytes)) + " bytes, " +
                        NumberText(static_cast<std::int64_t>(kPictureMaxFileBytes >> 20)) +
                        " MiB), so it shows nothing",
                    "save it smaller, such as a JPEG of at most a few megabytes"};
        case PictureRefusal::kImageTooLarge:
            return {"declares " + NumberText(check->declared->width) + " x " +
                        NumberText(check->declared->height) +
                        " pixels, more than the program shows (at most " +
                        NumberText(std::int64_t{kPictureMaxSide}) + " pixels a side and " +
                        NumberText(kPictureMaxPixels) + " pixels in all), so it shows nothing",
                    "scale it down"};
    }
    return {};
}

std::string PictureHead(const std::filesystem::path& path, std::size_t size) {
    std::string head(size, '\0');
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, head.data() + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    close(fd);
    head.resize(done);
    return head;
}

}  // namespace mx::tools

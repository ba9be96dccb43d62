#include "db/file_stamp.h"

#include <sys/stat.h>

namespace mx::db {

namespace {

constexpr std::uint64_t kJet3PageSize = 2048;
constexpr std::uint64_t kJet4PageSize = 4096;
constexpr unsigned kJet3Version = 0;
constexpr unsigned kNewestVersion = 6;  // ACE of Access 2019

FileStamp StampOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

}  // namespace

std::optional<FileStamp> StampOf(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return StampOf(info);
}

std::optional<FileStamp> StampOfName(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return StampOf(info);
}

DbErrc CheckJetHeader(std::string_view head, std::uint64_t file_size) {
    if (head.size() < 0x20 || file_size < 0x20)
        return DbErrc::TooShort;
    const auto* p = reinterpret_cast<const unsigned char*>(head.data());
    const bool magic = p[0] == 0 && p[1] == 1 && p[2] == 0 && p[3] == 0 &&
                       (head.substr(4, 16) == std::string_view("Standard Jet DB\0", 16) ||
                        head.substr(4, 16) == std::string_view("Standard ACE DB\0", 16));
    if (!magic)
        return DbErrc::NotAccess;
    const unsigned version = p[0x14];
    if (version > kNewestVersion)
        return DbErrc::UnknownVersion;
    const std::uint64_t page = version == kJet3Version ? kJet3PageSize : kJet4PageSize;
    // The header, the first usage map and the catalog's definition (page 2) at least.
    // Jet writes whole pages only, so a partial page is a cut-off file (libmdb fills
    // the missing part of its last page with zeros, which no check has seen).
    if (file_size < 3 * page || file_size % page != 0)
        return DbErrc::Truncated;
    return DbErrc::None;
}

}  // namespace mx::db

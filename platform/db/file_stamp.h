#pragma once
// What the database layer knows of a bank file before any reader sees it: its stamp and
// the cheap checks of its header and size.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/db_error.h"

namespace mx::db {

// The file as it was when it was checked. libmdb loops forever on some malformed files,
// so it may read a file only while it is still the one that was checked: the same file,
// the same size, not written since.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of an open regular file; nothing when it cannot be had.
std::optional<FileStamp> StampOf(int fd);
// The stamp of the file a name leads to; nothing when it is not a regular file.
std::optional<FileStamp> StampOfName(const std::string& path);

// The cheap checks done before libmdb sees a file: a Jet3/Jet4/ACE header (`head`, the
// file's first bytes) and a size of whole pages, at least the pages every such file has.
// None when they pass, else why not.
DbErrc CheckJetHeader(std::string_view head, std::uint64_t file_size);

}  // namespace mx::db

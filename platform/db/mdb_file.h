#pragma once
// A Jet file opened by libmdb, which reads its pages from the file as it needs them (the
// file is never held in memory whole). The only door to libmdb: its types stay inside
// mdb_file.cpp. Reading is bounded: a scan never fetches more rows than the file's size
// can hold and never visits a data page twice, so a malformed file ends a scan with an
// error instead of looping.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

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

// The stamp of an open file; nothing when it cannot be had.
std::optional<FileStamp> StampOf(int fd);

class MdbFile {
  public:
    // Opens the file at `path` (a name of the file stamped `checked`, whose header passed
    // CheckJetHeader); nothing (with a Chinese `error`) when it is no longer that file,
    // libmdb refuses it or the catalog cannot be read. libmdb can loop forever on
    // malformed files: call this only on a file that passed ReadEverything in a fenced
    // child. Later reads refuse to go on once the file is no longer as stamped.
    static std::unique_ptr<MdbFile> Open(const std::string& path, const FileStamp& checked,
                                         std::string& error);
    ~MdbFile();
    MdbFile(const MdbFile&) = delete;
    MdbFile& operator=(const MdbFile&) = delete;

    // The user tables, in catalog order.
    std::vector<std::string> TableNames() const;
    // The columns of a user table, its name matched case-insensitively.
    std::optional<std::vector<Column>> TableColumns(std::string_view table);
    // Every row in scan order. The row passed to `visit` is reused for the next one:
    // copy what must outlive the call. False with a Chinese `error` on a damaged table.
    bool Scan(std::string_view table, const std::function<void(const Row&)>& visit,
              std::string& error);

  private:
    struct Impl;
    explicit MdbFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Why a file changed since it was checked cannot be read any more (Chinese).
extern const char* const kFileChangedMessage;

// The cheap checks done before libmdb sees a file: a Jet3/Jet4/ACE header (`head`, the
// file's first bytes) and a size of whole pages, at least the pages every such file has.
// "" when they pass, else why not (Chinese).
std::string CheckJetHeader(std::string_view head, std::uint64_t file_size);

// Opens the file and reads it all the way queries will: the catalog, every user table's
// columns and every row. True when that ends without error. Run in a fenced child so
// that a loop or a crash inside libmdb stays there.
bool ReadEverything(const std::string& path, const FileStamp& checked, std::string& error);

}  // namespace mx::db

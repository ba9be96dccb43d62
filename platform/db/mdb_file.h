#pragma once
// A Jet file opened by libmdb from bytes held in memory. The only door to libmdb:
// its types stay inside mdb_file.cpp. Reading is bounded: a scan never fetches more
// rows than the file's size can hold and never visits a data page twice, so a
// malformed file ends a scan with an error instead of looping.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace mx::db {

class MdbFile {
  public:
    // Takes the file's bytes; nothing (with a Chinese `error`) when libmdb refuses them
    // or the catalog cannot be read. libmdb can loop forever on malformed bytes: call
    // this only on bytes that passed ValidateJetBytes in a fenced child.
    static std::unique_ptr<MdbFile> Open(std::string bytes, std::string& error);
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

// The cheap checks done before libmdb sees the bytes: a Jet3/Jet4/ACE header and at
// least the pages every such file has. "" when they pass, else why not (Chinese).
std::string CheckJetHeader(std::string_view bytes);

// Opens the bytes and reads all of them the way queries will: the catalog, every user
// table's columns and every row. True when that ends without error. Run in a fenced
// child so that a loop or a crash inside libmdb stays there.
bool ReadEverything(std::string bytes, std::string& error);

}  // namespace mx::db

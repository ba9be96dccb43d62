#pragma once
// A Jet file opened by libmdb, which reads its pages from the file as it needs them (the
// file is never held in memory whole). The only door to libmdb: its types stay in the
// worker's own sources (mdb_file_impl.h), and only the worker process (and tests) link it. Reading
// is bounded: a scan never fetches more rows than the file's size can hold and never visits a data
// page twice, so a malformed file ends a scan with an error instead of looping.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/file_stamp.h"
#include "db/sql_query.h"
#include "db/value.h"

namespace mx::db {

class MdbFile final : public TableScanner {
  public:
    // Opens the file at `path` (a name of the file stamped `checked`, whose header passed
    // CheckJetHeader) and checks its structure: the catalog, every table's definition and
    // every page the definitions' usage maps name. Nothing (with `error`) when
    // it is no longer that file, libmdb refuses it or the structure is damaged. libmdb can
    // loop forever on malformed files: call this only where a CPU limit ends such a loop
    // (the worker process). Later reads refuse to go on once the file is no longer as
    // stamped.
    static std::unique_ptr<MdbFile> Open(const std::string& path, const FileStamp& checked,
                                         DbError& error);
    ~MdbFile() override;
    MdbFile(const MdbFile&) = delete;
    MdbFile& operator=(const MdbFile&) = delete;

    // The user tables, in catalog order.
    std::vector<std::string> TableNames() const;
    // The columns of a user table, its name matched case-insensitively.
    std::optional<std::vector<Column>> TableColumns(std::string_view table) override;
    // Every row in scan order. The row passed to `visit` is reused for the next one:
    // copy what must outlive the call. False with `error` on a damaged table.
    bool Scan(std::string_view table, const std::function<void(const Row&)>& visit,
              DbError& error) override;
    // Scan giving values in their stored form, where that differs from what queries read:
    // currency as an integer count of ten-thousandths (a double cannot hold every amount).
    bool ScanStored(std::string_view table, const std::function<void(const Row&)>& visit,
                    DbError& error);
    // How many indexes and rows the definition of a user table counts (its name matched
    // case-insensitively); nothing when there is no such table.
    std::optional<TableCounts> Counts(std::string_view table);
    // Scan that decodes only the `needed` columns of each row; the others are decoded by
    // PartialRow::Complete, for the rows the visitor keeps.
    bool ScanPartly(std::string_view table, const std::vector<bool>& needed,
                    const std::function<void(PartialRow&)>& visit, DbError& error) override;

    struct Impl;  // libmdb's side (mdb_file_impl.h)

  private:
    explicit MdbFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace mx::db

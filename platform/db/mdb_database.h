#pragma once
// An opened, checked question-bank file: what a connection holds while it is open. The
// file is read by a worker process (worker_process.h) that this object owns; nothing of
// libmdb runs in this process.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.h"
#include "db/sql_query.h"

namespace mx::db {

class WorkerProcess;

class Database final : public TableScanner {
  public:
    // Has the worker check `path` and open it (nothing of the file is read in this
    // process). Nothing, with `error` naming the path, for a missing, unreadable, empty or
    // malformed file (its structure included), one changed while being checked, or a
    // worker killed or showing no progress for the stall limit. The worker keeps the file open
    // (reads go on if its name is removed), but never holds it in memory whole: queries read its
    // pages, and fail once the file has been changed.
    static std::shared_ptr<Database> Open(const std::string& path, DbError& error);
    ~Database() override;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& Path() const { return path_; }
    std::vector<std::string> TableNames() const { return tables_; }

    std::optional<std::vector<Column>> TableColumns(std::string_view table) override;
    // The same, and what the table's definition counts (in `counts`, when given).
    std::optional<std::vector<Column>> TableColumns(std::string_view table, TableCounts* counts);
    // Rows stream from the worker in batches: memory stays flat however long the table.
    // `visit` must not make other requests of this database.
    bool Scan(std::string_view table, const std::function<void(const Row&)>& visit,
              DbError& error) override;
    // Scan with values as stored (currency as an integer count of ten-thousandths).
    bool ScanStored(std::string_view table, const std::function<void(const Row&)>& visit,
                    DbError& error);
    // Runs the SELECT `sql` (which CompileQuery accepts) in the worker, where only the
    // rows that the result keeps are read whole. On failure `result` is untouched and
    // `error` says why (position 0 for a failed read, naming the file).
    bool Query(const std::string& sql, QueryResult& result, DbError& error);

    // The first line libmdb wrote during the last request, "" if it said nothing.
    const std::string& LibraryNote() const { return note_; }

    struct Parts;
    Database(std::string path, std::unique_ptr<Parts> parts);

  private:
    bool ScanAs(std::string_view table, bool stored, const std::function<void(const Row&)>& visit,
                DbError& error);
    // Receives a Done message after rows: true when it says all went well.
    bool Finish(const std::string& payload, DbError& error);
    // The error for a worker that stopped answering, and the database closed for good.
    DbError Lost(bool stop);

    std::string path_;
    std::vector<std::string> tables_;
    std::unique_ptr<Parts> parts_;
    std::string note_;
    DbError lost_;       // set once the worker is gone: every later request fails with it
    bool clean_ = true;  // no read failed: the worker may serve another bank
};

// How much CPU time the worker may spend on one request for a file of `size` bytes: a
// fixed allowance plus time in proportion to the size (a whole read happens in it).
std::chrono::milliseconds CheckTimeLimit(std::size_t size);
// The fixed allowance (2 s unless set). The fuzz targets and tests shorten it: there most
// inputs that reach the limit are libmdb loops, and each costs the whole allowance.
void SetCheckBaseTime(std::chrono::milliseconds base);

}  // namespace mx::db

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
    // Compiles and runs the SELECT `sql` in the worker, where only the rows that the result
    // keeps are read whole. On failure `result` is untouched and `error` says why: a SELECT
    // that does not compile as CompileQuery says (stage Compile, no file), else naming the
    // file (position 0 for a failed read).
    bool Query(const std::string& sql, QueryResult& result, DbError& error);

    struct Parts;
    Database(std::string path, std::unique_ptr<Parts> parts);

  private:
    bool ScanAs(std::string_view table, bool stored, const std::function<void(const Row&)>& visit,
                DbError& error);
    // Query's request to the worker and its answer.
    bool AskQuery(const std::string& sql, QueryResult& result, DbError& error);
    // Receives a Done message after rows: true when it says all went well.
    bool Finish(const std::string& payload, DbError& error);
    // The error for a worker that stopped answering, and the database closed for good.
    DbError Lost(bool stop);

    std::string path_;
    std::vector<std::string> tables_;
    std::unique_ptr<Parts> parts_;
    DbError lost_;  // set once the worker is gone: every later request fails with it
};

// The CPU time the worker may spend on one request is a fixed allowance plus time in
// proportion to the file's size (worker/worker_serve.cpp). The fixed allowance is 2 s unless
// set: the fuzz targets and tests shorten it, since there most inputs that reach the limit
// are libmdb loops, and each costs the whole allowance.
void SetCheckBaseTime(std::chrono::milliseconds base);

}  // namespace mx::db

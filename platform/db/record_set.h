#pragma once
// The question database: the connection 数据库连接1 and the record set 记录集1.
// A record set holds one SELECT's result as an in-memory snapshot; no call here
// throws, and failures other than a failed Open are silent.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.h"
#include "db/value.h"

namespace mx::db {

class Database;  // an opened, validated file (defined in the implementation)

class Connection {
  public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Closes an open connection first (ending any result on it), then opens `file`.
    // Any failure returns false silently and leaves the connection closed.
    // The file is read by a worker process (libmdb loops or crashes on some malformed
    // files), which checks its structure here and reads its rows for each query; a query
    // on a file changed since the Connect fails rather than reading unchecked bytes. The password
    // is not needed: a Jet4 database password only guards the file in Access, the data is readable
    // without it.
    bool Connect(const std::string& file, const std::string& password);
    void Close();
    bool IsOpen() const;
    // Why the last Connect failed: a code and what it is about, naming the file (code None
    // after a success). Each front end words it.
    const DbError& LastFailure() const;
    const std::string& File() const;

    // Advanced use (tools): the tables of the open file, in catalog order.
    std::vector<std::string> TableNames() const;
    // Advanced use (tools): a table's columns, its name matched without regard to case;
    // nothing when the connection is closed or there is no such table.
    std::optional<std::vector<Column>> TableColumns(std::string_view table) const;
    // Advanced use (tools): every row of `table` in scan order, one at a time, so that a
    // whole table never needs to be in memory. False with `error` (naming the file) when
    // the connection is closed or the scan fails part-way.
    bool Scan(std::string_view table, const std::function<void(const Row&)>& visit,
              DbError& error) const;
    // Advanced use (copying a bank): as Scan, with values as the file stores them where a
    // query reads them otherwise: currency as an integer count of ten-thousandths.
    bool ScanStored(std::string_view table, const std::function<void(const Row&)>& visit,
                    DbError& error) const;
    // Advanced use (copying a bank): a table's columns and what its definition counts
    // (indexes, rows); nothing as for TableColumns.
    struct TableDefinition {
        std::vector<Column> columns;
        TableCounts counts;
    };
    std::optional<TableDefinition> Definition(std::string_view table) const;

  private:
    friend class RecordSet;
    std::shared_ptr<Database> database_;
    std::uint64_t generation_ = 0;  // bumped by every Connect/Close
    std::string file_;
    DbError last_failure_;
};

class RecordSet {
  public:
    // Shows why an Open of `sql` failed (an OK-only box in the window, worded there;
    // captured in tests). Without one, nothing is shown: LastFailure says why.
    using ErrorBox = std::function<void(const DbError& error, const std::string& sql)>;

    RecordSet();
    ~RecordSet();
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    void SetErrorBox(ErrorBox box);

    // The next Open uses this connection; nothing else happens.
    void Bind(Connection& connection);
    // Mode 1: the text is SQL. Closes an open result first; on success the first row
    // is current. On failure shows the error box and returns false with no result.
    bool Open(const std::string& sql, int mode);
    void Close();
    // The row at 0-based position p becomes current; out of range leaves none.
    bool Move(std::int32_t position);

    // "" for NULL, no result, no current row or no such field.
    void ReadText(std::string_view field, std::string& text) const;
    // Byte, 16- or 32-bit integer columns: the value, 0 for NULL or no current row;
    // other column types (yes/no included), no such field or no result: `value` stays.
    void ReadInt(std::string_view field, std::int32_t& value) const;
    // The date-time; 0 for NULL, a non-date value, no such field, no row or no result.
    void ReadDateTime(std::string_view field, double& value) const;
    // Rows of the open result; -1 if none.
    std::int32_t RecordCount() const;

    // Advanced use (tools, tests): the result's columns and rows.
    const std::vector<Column>& Columns() const;
    const std::vector<Row>& Rows() const;
    // Why the last Open failed.
    const DbError& LastFailure() const;

  private:
    struct Result;
    bool HasResult() const;
    const Value* Field(std::string_view field, const Column** column) const;

    Connection* connection_ = nullptr;
    std::unique_ptr<Result> result_;
    std::int32_t current_ = -1;
    ErrorBox error_box_;
    DbError last_failure_;
};

}  // namespace mx::db

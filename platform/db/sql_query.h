#pragma once
// The Jet SELECTs the program sends, compiled once and run over table scans:
//   query  := select | '(' select ')' { UNION ALL '(' select ')' }
//   select := SELECT [TOP n] * FROM table [WHERE column = integer] [ORDER BY expr [ASC|DESC]]
//   expr   := term { ('+'|'-') term }
//   term   := number | column | Rnd '(' expr ')' | '(' expr ')' | '-' term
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

struct Expr;  // compiled ORDER BY expression (defined in sql_expr.h)

struct SelectPart {
    int position = 0;  // of its SELECT
    std::optional<std::int64_t> top;
    std::string table;
    int table_position = 0;
    std::optional<std::string> where_column;
    int where_position = 0;
    std::int64_t where_value = 0;
    std::shared_ptr<const Expr> order;  // null without ORDER BY
    bool descending = false;
};

struct Query {
    std::vector<SelectPart> parts;
};

// Compiles `sql`; on failure fills `error` and returns nothing.
std::optional<Query> CompileQuery(std::string_view sql, DbError& error);

// A row of a scan of which only some columns may have been read yet: Cells() holds them
// (the others unread); Complete reads the rest. Valid only while it is being visited.
class PartialRow {
  public:
    virtual ~PartialRow() = default;
    virtual const Row& Cells() const = 0;
    // False when the rest cannot be read; the scan then fails with the reason.
    virtual bool Complete() = 0;
};

// Where the executor gets rows from: one scan per table, in scan order.
class TableScanner {
  public:
    virtual ~TableScanner() = default;
    // The table's columns, its name matched case-insensitively; nothing if missing.
    virtual std::optional<std::vector<Column>> TableColumns(std::string_view table) = 0;
    // Calls `visit` for every row in scan order. False with `error` on failure.
    virtual bool Scan(std::string_view table, const std::function<void(const Row&)>& visit,
                      DbError& error) = 0;
    // Scan for callers that look at a few columns of every row and keep few rows: each
    // row comes with at least the `needed` columns read (indexes into TableColumns);
    // the others only once the visitor completes the row. By default every row comes
    // whole.
    virtual bool ScanPartly(std::string_view table, const std::vector<bool>& needed,
                            const std::function<void(PartialRow&)>& visit, DbError& error);
};

struct QueryResult {
    std::vector<Column> columns;
    std::vector<Row> rows;
};

// Reads each table once however many parts name it, and keeps only the rows the
// result returns (a bounded top-n per part). NULL keys sort first; ties keep scan order.
// With DESC, NULL keys sort last, as Jet puts them. The result's columns are the first
// part's; every part must have as many.
// WHERE compares numerically and never matches NULL. Text counts as a number only when
// all of it is one; other text, in WHERE or in arithmetic, fails the run with
// "类型不匹配" at the column's name, where Jet too would refuse the query.
// Rnd is evaluated per row (even of a constant); a positive argument continues one
// generator per run, in the order rows reach the parts.
// On failure `result` is untouched and `error` says why (position 0 for a failed scan).
bool RunQuery(const Query& query, TableScanner& scanner, QueryResult& result, DbError& error);

}  // namespace mx::db

// Runs a compiled query: every table is scanned once, and each row is offered to
// every part that reads that table.
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "core/ascii_case.h"
#include "db/jet_rnd.h"
#include "db/sql_expr.h"
#include "db/sql_lexer.h"
#include "db/sql_query.h"
#include "db/sql_top_rows.h"

namespace mx::db {

namespace {

// Mismatch means the cell cannot be read as a number at all, such as non-numeric text; the query
// then fails instead of skipping the row.
enum class Match { Yes, No, Mismatch };

// WHERE column = n: numeric comparison; NULL never matches.
Match WhereMatches(const Value& value, std::int64_t wanted) {
    // Integers compare exactly as 64-bit values. Everything else goes through ValueNumber and
    // compares as a double, so a text cell " 42 " matches WHERE col = 42 and a date matches its
    // day count.
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return *integer == wanted ? Match::Yes : Match::No;
    }
    SqlNumber number;
    if (!ValueNumber(value, number)) {
        return Match::Mismatch;
    }
    return !number.null && number.value == static_cast<double>(wanted) ? Match::Yes : Match::No;
}

// Per-SELECT state for one run. where_column is the resolved WHERE column or -1 when there is
// none, order is the ORDER BY expression bound to the table's columns, and kept collects the rows
// the part keeps.
struct PartRun {
    const SelectPart* part = nullptr;
    std::size_t table = 0;  // index into the distinct tables
    std::ptrdiff_t where_column = -1;
    bool ordered = false;
    BoundExpr order;
    TopRows kept;

    // kept is told the TOP limit and whether, and in which direction, the part is ordered.
    PartRun(const SelectPart& select, std::size_t limit)
        : part(&select),
          ordered(select.order != nullptr),
          kept(limit, select.order != nullptr, select.descending) {}
};

// One entry per distinct table named by any part, with its columns read once from the scanner;
// parts refer to it by index.
struct TableRun {
    std::string name;  // as the first part naming it wrote it
    std::vector<Column> columns;
};

// Resolves names and checks the parts fit together before any row is read.
bool Prepare(const Query& query, TableScanner& scanner, std::vector<TableRun>& tables,
             std::vector<PartRun>& parts, DbError& error) {
    for (const SelectPart& select : query.parts) {
        std::size_t table = 0;
        // Tables are matched case-insensitively against those already resolved, so a table named
        // by two parts of a UNION is resolved and scanned only once.
        while (table < tables.size() && !SameIgnoringAsciiCase(tables[table].name, select.table)) {
            ++table;
        }
        if (table == tables.size()) {
            auto columns = scanner.TableColumns(select.table);
            if (!columns) {
                error = SqlFault(DbErrc::SqlNoSuchTable, select.table_position, select.table);
                return false;
            }
            tables.push_back(TableRun{select.table, std::move(*columns)});
        }
        const std::vector<Column>& columns = tables[table].columns;
        // Every part must be as wide as the first, whose columns the result takes. For example, a
        // 3-column first table and a 5-column second one fail with width 3 and other_width 5.
        if (!parts.empty() && columns.size() != tables[parts.front().table].columns.size()) {
            error = SqlFault(DbErrc::SqlUnionWidths, select.position);
            error.width = static_cast<std::int64_t>(tables[parts.front().table].columns.size());
            error.other_width = static_cast<std::int64_t>(columns.size());
            return false;
        }
        // A negative TOP counts as 0 and keeps nothing; no TOP means no limit (the largest
        // size_t).
        const std::size_t limit =
            select.top ? static_cast<std::size_t>(std::max<std::int64_t>(*select.top, 0))
                       : std::numeric_limits<std::size_t>::max();
        PartRun& part = parts.emplace_back(select, limit);
        part.table = table;
        if (select.where_column) {
            part.where_column = FindColumn(columns, *select.where_column);
            if (part.where_column < 0) {
                error =
                    SqlFault(DbErrc::SqlNoSuchColumn, select.where_position, *select.where_column);
                return false;
            }
            const ColumnType type = columns[static_cast<std::size_t>(part.where_column)].type;
            // Binary, OLE and GUID columns never hold numbers, so WHERE refuses them before any
            // row is read.
            if (type == ColumnType::Binary || type == ColumnType::Ole || type == ColumnType::Guid) {
                error =
                    SqlFault(DbErrc::SqlNotComparable, select.where_position, *select.where_column);
                return false;
            }
        }
        // Bind reports an unknown or non-numeric ORDER BY column through `error`.
        if (part.ordered && !part.order.Bind(*select.order, columns, error)) {
            return false;
        }
    }
    return true;
}

// The columns the parts reading a table look at before they decide to keep a row.
std::vector<bool> KeyColumns(const std::vector<PartRun*>& readers, std::size_t columns) {
    // The result is passed to ScanPartly as the columns needed up front; Offer reads nothing else
    // until it calls Complete.
    std::vector<bool> used(columns, false);
    for (const PartRun* part : readers) {
        if (part->where_column >= 0)
            used[static_cast<std::size_t>(part->where_column)] = true;
        if (part->ordered)
            part->order.MarkColumns(used);
    }
    return used;
}

enum class Offered { Done, TypeMismatch, Unreadable };

// Offers one row to a part: the row is read whole only when the part keeps it.
Offered Offer(PartRun& part, PartialRow& partial, std::uint64_t scan_index, JetRnd& rnd,
              DbError& error) {
    // Only the key columns need be present here; the WHERE test and the sort key read only those.
    const Row& row = partial.Cells();
    if (part.where_column >= 0) {
        const auto column = static_cast<std::size_t>(part.where_column);
        const Match match =
            column < row.size() ? WhereMatches(row[column], part.part->where_value) : Match::No;
        if (match == Match::Mismatch) {
            error =
                SqlFault(DbErrc::SqlNotNumber, part.part->where_position, *part.part->where_column);
            return Offered::TypeMismatch;
        }
        if (match == Match::No) {
            return Offered::Done;
        }
    }
    SortKey key;
    key.scan_index = scan_index;
    if (part.ordered) {
        SqlNumber number;
        if (!part.order.Evaluate(row, rnd, number, error)) {
            return Offered::TypeMismatch;
        }
        // NaN (inf - inf) has no place in an order; it goes with NULL.
        key.null = number.null || std::isnan(number.value);
        key.value = key.null ? 0.0 : number.value;
    }
    // Admits decides from the key alone whether the row would be kept, so rows that are dropped
    // are never read whole.
    if (part.kept.Admits(key)) {
        // When the rest of the row cannot be read, the whole scan is treated as failed.
        if (!partial.Complete())
            return Offered::Unreadable;
        part.kept.Add(key, partial.Cells());
    }
    return Offered::Done;
}

}  // namespace

// This default ignores `needed` and wraps each row Scan delivers, so Cells is always whole and
// Complete always returns true.
bool TableScanner::ScanPartly(std::string_view table, const std::vector<bool>& needed,
                              const std::function<void(PartialRow&)>& visit, DbError& error) {
    (void)needed;
    class WholeRow final : public PartialRow {
      public:
        const Row* row = nullptr;
        const Row& Cells() const override { return *row; }
        bool Complete() override { return true; }
    } whole;
    return Scan(
        table,
        [&](const Row& row) {
            // One wrapper is reused for every row; its pointer is valid only while `visit` runs.
            whole.row = &row;
            visit(whole);
        },
        error);
}

bool RunQuery(const Query& query, TableScanner& scanner, QueryResult& result, DbError& error) {
    if (query.parts.empty()) {
        error = SqlFault(DbErrc::SqlEmpty, 0);
        return false;
    }
    std::vector<TableRun> tables;
    std::vector<PartRun> parts;
    parts.reserve(query.parts.size());
    if (!Prepare(query, scanner, tables, parts, error)) {
        return false;
    }
    // One generator for the whole run: Rnd with a positive argument continues from
    // the previous call, in the order rows reach the parts.
    JetRnd rnd;
    // Tables are scanned in the order the parts first named them, and each row is offered to that
    // table's readers in part order.
    for (std::size_t table = 0; table < tables.size(); ++table) {
        std::vector<PartRun*> readers;
        for (PartRun& part : parts) {
            if (part.table == table) {
                readers.push_back(&part);
            }
        }
        // scan_index numbers this table's rows from 0 and goes into each offered row's sort key.
        std::uint64_t scan_index = 0;
        bool failed = false;
        bool unreadable = false;
        DbError scan_error;
        const bool scanned = scanner.ScanPartly(
            tables[table].name, KeyColumns(readers, tables[table].columns.size()),
            [&](PartialRow& row) {
                // Scan cannot be stopped; after a failure the remaining rows are skipped.
                if (failed || unreadable) {
                    return;
                }
                for (PartRun* part : readers) {
                    // A type mismatch writes its fault straight into `error`, which is returned as
                    // is; a read failure is reported through scan_error instead.
                    const Offered offered = Offer(*part, row, scan_index, rnd, error);
                    if (offered == Offered::TypeMismatch) {
                        failed = true;
                        return;
                    }
                    if (offered == Offered::Unreadable) {
                        unreadable = true;  // the scan fails with the reason
                        return;
                    }
                }
                ++scan_index;
            },
            scan_error);
        if (failed) {
            return false;
        }
        // A failed scan, or an unreadable row, that left no code is reported as ScanFailed on this
        // table; either way the stage is marked as reading.
        if (!scanned || unreadable) {
            error = scan_error;
            if (error.code == DbErrc::None) {
                error.code = DbErrc::ScanFailed;
                error.table = tables[table].name;
            }
            error.stage = DbStage::Read;
            return false;
        }
    }
    QueryResult built;
    // The result takes the first part's columns. Each part's kept rows are appended in part order,
    // so a UNION here removes no duplicates.
    built.columns = tables[parts.front().table].columns;
    for (PartRun& part : parts) {
        std::vector<Row> rows = part.kept.Take();
        built.rows.insert(built.rows.end(), std::make_move_iterator(rows.begin()),
                          std::make_move_iterator(rows.end()));
    }
    result = std::move(built);
    return true;
}

}  // namespace mx::db

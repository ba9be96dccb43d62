/*
 * Draws the paper the exam would give without saving the bank: it builds the paper SQL from the
 * config row's ksmode profile and the seeds, compiles it with the db query code, and runs it over
 * the in-memory tables through MemoryScanner, which presents each WriteTable the way the scanner
 * interface expects. The result rows become numbered PaperEntry values, each linked back to the
 * shiti row that holds its id. DrawPaperFrom writes `paper` only on success, so a failed draw
 * leaves the caller's previous preview as it was.
 */
#include "paper_preview.h"

#include <QCoreApplication>

#include <unordered_map>

#include "bank_schema.h"
#include "core/ascii_case.h"
#include "db/sql_query.h"
#include "db_error_text.h"

namespace mx::editor {
namespace {

// The tables in memory as the query code scans a file: the same columns and values the
// worker would give for the file the writer makes of them.
class MemoryScanner final : public db::TableScanner {
  public:
    // Holds a reference only, so the tables must outlive the scanner and any query run through it.
    explicit MemoryScanner(const db::BankTables& tables) : tables_(tables) {}

    std::optional<std::vector<db::Column>> TableColumns(std::string_view name) override {
        const db::WriteTable* table = db::FindBankTable(tables_, name);
        if (!table)
            return std::nullopt;
        std::vector<db::Column> columns;
        for (const db::WriteColumn& column : table->columns) {
            db::Column read;
            read.name = column.name;
            read.type = tools::ReadTypeOf(column.type);
            // Text columns report twice their character count as size and every other type reports
            // zero; a 50-character text column reports 100.
            read.size = column.type == db::WriteType::Text ? 2 * column.text_chars : 0;
            columns.push_back(read);
        }
        return columns;
    }

    // A missing table sets TableMissing with the table's name and returns false, which RunQuery's
    // failure then carries up to DbErrorText.
    bool Scan(std::string_view name, const std::function<void(const db::Row&)>& visit,
              db::DbError& error) override {
        const db::WriteTable* found = db::FindBankTable(tables_, name);
        if (!found) {
            error.code = db::DbErrc::TableMissing;
            error.table = std::string(name);
            return false;
        }
        const db::WriteTable& table = *found;
        // One Row buffer is reused for every row, so `visit` sees the same object each time and
        // must copy whatever it keeps.
        db::Row row(table.columns.size());
        for (const auto& values : table.rows) {
            for (std::size_t i = 0; i < table.columns.size(); ++i)
                row[i] = tools::ReadValueOf(values[i], table.columns[i].type);
            visit(row);
        }
        return true;
    }

  private:
    const db::BankTables& tables_;
};

// Reads the first row of the config table, matching the column name ignoring ASCII case; an empty
// string comes back when there is no config table, no row, no such column, or the value is not
// text.
std::string ConfigText(const db::BankTables& tables, std::string_view column) {
    const db::WriteTable* config = db::FindBankTable(tables, "config");
    if (!config || config->rows.empty())
        return {};
    const db::WriteTable& table = *config;
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        if (SameIgnoringAsciiCase(table.columns[i].name, column))
            if (const auto* text = std::get_if<std::string>(&table.rows.front()[i]))
                return *text;
    return {};
}

// Integers and doubles are narrowed to int32 by cast, so a double of 3.9 gives 3; any other value,
// such as a null, gives 0.
std::int32_t IntOf(const db::Value& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return static_cast<std::int32_t>(*integer);
    if (const auto* number = std::get_if<double>(&value))
        return static_cast<std::int32_t>(*number);
    return 0;
}

}  // namespace

bool DrawPaperFrom(const db::BankTables& tables, const PaperSeeds& seeds, PaperPreview& paper,
                   QString& error) {
    // Built in a local so that `paper` is assigned only at the end, after every step has
    // succeeded.
    PaperPreview drawn;
    drawn.profile = ProfileOf(ConfigText(tables, "ksmode"));
    drawn.seeds = seeds;
    drawn.sql = PaperSql(drawn.profile, seeds);
    // PaperSql returns empty SQL for a profile it has no query for, which is the case the message
    // reports.
    if (drawn.sql.empty()) {
        error = QCoreApplication::translate(
            "mx::editor::PaperPreview",
            "The config row's ksmode is neither km1 nor km4, so the exam draws no paper.");
        return false;
    }
    db::DbError failure;
    const auto query = db::CompileQuery(drawn.sql, failure);
    MemoryScanner scanner(tables);
    db::QueryResult result;
    // A failed compile leaves `query` empty and fills `failure`, so compile and run errors reach
    // the same message path.
    if (!query || !db::RunQuery(*query, scanner, result, failure)) {
        error = QString::fromStdString(tools::DbErrorText(failure));
        return false;
    }
    // A column missing from the result keeps index 0, and a repeated name keeps the last match; a
    // result laid out as id, type, answer gives 0, 1 and 2.
    std::size_t id_column = 0, type_column = 0, answer_column = 0;
    for (std::size_t i = 0; i < result.columns.size(); ++i) {
        if (SameIgnoringAsciiCase(result.columns[i].name, "id"))
            id_column = i;
        else if (SameIgnoringAsciiCase(result.columns[i].name, "type"))
            type_column = i;
        else if (SameIgnoringAsciiCase(result.columns[i].name, "answer"))
            answer_column = i;
    }
    // emplace keeps the first row for a duplicated id; when shiti or its id column is absent the
    // map stays empty and every entry keeps row -1.
    std::unordered_map<std::int32_t, int> row_of_id;
    if (const db::WriteTable* shiti = db::FindBankTable(tables, "shiti")) {
        const db::WriteTable& table = *shiti;
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            if (SameIgnoringAsciiCase(table.columns[c].name, "id"))
                for (std::size_t r = 0; r < table.rows.size(); ++r)
                    row_of_id.emplace(
                        IntOf(tools::ReadValueOf(table.rows[r][c], table.columns[c].type)),
                        static_cast<int>(r));
    }
    // Numbering follows the result order from 1, the order the query gives.
    int number = 0;
    for (const db::Row& row : result.rows) {
        PaperEntry entry;
        entry.number = ++number;
        entry.id = IntOf(row[id_column]);
        entry.type = IntOf(row[type_column]);
        entry.answer = IntOf(row[answer_column]);
        if (const auto found = row_of_id.find(entry.id); found != row_of_id.end())
            entry.row = found->second;
        drawn.entries.push_back(entry);
    }
    paper = std::move(drawn);
    return true;
}

}  // namespace mx::editor

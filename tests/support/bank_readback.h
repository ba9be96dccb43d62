#pragma once
// Reading a bank written by the Jet4 writer back and comparing every row with the values
// written: through the database layer and its worker (as the program and the bank tool read
// it) and through Debian's mdb-export (an independent reader of the same file). What each
// reader refused and what it read otherwise than written is listed, so that the property
// test and its fuzz target report the same way. No test framework here.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/date_time.h"
#include "db/jet4_writer.h"
#include "db/record_set.h"
#include "support/db_error_describe.h"
#include "support/mdb_export.h"
#include "support/question_bank.h"

namespace mx::test {

struct Readback {
    std::vector<std::string> refused;  // a reader would not read the bank, or a query on it
    std::vector<std::string> changed;  // a value read otherwise than written, a row lost or added
    bool Clean() const { return refused.empty() && changed.empty(); }
};

// `text` shortened for a message, its length in bytes kept.
inline std::string Shown(const std::string& text) {
    std::string shown;
    for (const char c : text.substr(0, 60)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            static const char* digits = "0123456789ABCDEF";
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 15];
        } else {
            shown += c;
        }
    }
    return "\"" + shown + (text.size() > 60 ? "...\"" : "\"") + " (" + std::to_string(text.size()) +
           " bytes)";
}

inline std::string WrittenText(const db::WriteValue& value) {
    if (std::holds_alternative<std::monostate>(value))
        return "NULL";
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&value))
        return std::to_string(*real);
    return Shown(std::get<std::string>(value));
}

inline std::string ReadText(const db::Value& value) {
    if (std::holds_alternative<db::Null>(value))
        return "NULL";
    if (std::holds_alternative<db::Unreadable>(value))
        return "unreadable";
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&value))
        return std::to_string(*real);
    if (const auto* date = std::get_if<db::DateValue>(&value))
        return "date " + std::to_string(date->days);
    return Shown(std::get<std::string>(value));
}

// Whether the database layer's value is exactly the one written to a column of `type`.
inline bool SameValue(const db::WriteValue& written, db::WriteType type, const db::Value& read) {
    if (std::holds_alternative<std::monostate>(written))
        return std::holds_alternative<db::Null>(read);
    if (const auto* text = std::get_if<std::string>(&written)) {
        const auto* got = std::get_if<std::string>(&read);
        return got != nullptr && *got == *text;
    }
    if (type == db::WriteType::DateTime) {
        const auto* got = std::get_if<db::DateValue>(&read);
        const double days = std::holds_alternative<double>(written)
                                ? std::get<double>(written)
                                : static_cast<double>(std::get<std::int64_t>(written));
        return got != nullptr && got->days == days;
    }
    if (const auto* integer = std::get_if<std::int64_t>(&written)) {
        const auto* got = std::get_if<std::int64_t>(&read);
        return got != nullptr && *got == *integer;
    }
    const auto* got = std::get_if<double>(&read);
    return got != nullptr && *got == std::get<double>(written);
}

// Compares the rows a reader gave for `table` with those written; differences go to `changed`.
inline void CompareRows(const db::WriteTable& table, const std::vector<db::Row>& rows,
                        const std::string& reader, std::vector<std::string>& changed) {
    if (rows.size() != table.rows.size()) {
        changed.push_back(reader + ": " + table.name + " has " + std::to_string(rows.size()) +
                          " rows, written " + std::to_string(table.rows.size()));
    }
    for (std::size_t r = 0; r < std::min(rows.size(), table.rows.size()); ++r) {
        if (rows[r].size() != table.columns.size()) {
            changed.push_back(reader + ": " + table.name + " row " + std::to_string(r) + " has " +
                              std::to_string(rows[r].size()) + " fields");
            continue;
        }
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            if (!SameValue(table.rows[r][c], table.columns[c].type, rows[r][c])) {
                changed.push_back(reader + ": " + table.name + " row " + std::to_string(r) +
                                  " column " + table.columns[c].name + ": written " +
                                  WrittenText(table.rows[r][c]) + ", read " + ReadText(rows[r][c]));
            }
        }
    }
}

// The bank read through the database layer: a connection (the worker checks the file),
// "select * from [table]" of each table through a record set, the same table scanned as the
// bank tool scans it, and the program's two paper queries, each row of which must be one
// written.
inline Readback ReadBackThroughDatabase(const std::string& path,
                                        const std::vector<db::WriteTable>& tables) {
    Readback result;
    db::Connection connection;
    if (!connection.Connect(path, "")) {
        result.refused.push_back("connect: " + DescribeDbError(connection.LastFailure()));
        return result;
    }
    db::RecordSet records;
    records.Bind(connection);
    for (const db::WriteTable& table : tables) {
        if (!records.Open("select * from [" + table.name + "]", 1)) {
            result.refused.push_back("select * from [" + table.name +
                                     "]: " + DescribeDbError(records.LastFailure()));
            continue;
        }
        CompareRows(table, records.Rows(), "record set", result.changed);
        std::vector<db::Row> scanned;
        db::DbError error;
        if (!connection.Scan(
                table.name, [&scanned](const db::Row& row) { scanned.push_back(row); }, error)) {
            result.refused.push_back("scan of " + table.name + ": " + DescribeDbError(error));
            continue;
        }
        CompareRows(table, scanned, "scan", result.changed);
    }
    for (const std::string& paper : {kKm1Paper, kKm4Paper}) {
        if (!records.Open(paper, 1)) {
            result.refused.push_back("paper query: " + DescribeDbError(records.LastFailure()));
            continue;
        }
        const db::WriteTable& shiti = tables.back();
        for (std::size_t r = 0; r < records.Rows().size(); ++r) {
            const db::Row& row = records.Rows()[r];
            bool found = false;
            for (const auto& written : shiti.rows) {
                bool same = row.size() == written.size();
                for (std::size_t c = 0; same && c < written.size(); ++c)
                    same = SameValue(written[c], shiti.columns[c].type, row[c]);
                if (same) {
                    found = true;
                    break;
                }
            }
            if (!found)
                result.changed.push_back("paper query: row " + std::to_string(r) +
                                         " is none of the rows written");
        }
    }
    return result;
}

inline constexpr const char* kMdbExportNull = "<NULL>";
inline constexpr std::size_t kMdbExportMemoBytes = 199999;

// What mdb-export prints for a value written to a column of `type` (texts and dates quoted);
// false when libmdb cannot print it right (a date before 1900-03-01).
inline bool MdbExportForm(const db::WriteValue& value, db::WriteType type, CsvCell& cell) {
    if (std::holds_alternative<std::monostate>(value)) {
        cell = Plain(kMdbExportNull);
        return true;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        // libmdb 1.0.0 ends a text at its first U+0000 (C strings), and gives an empty text
        // no bytes, which mdb-export prints as NULL.
        const std::string shown = AsMdbExportShowsText(text->substr(0, text->find('\0')));
        cell = shown.empty() ? Plain(kMdbExportNull) : Quoted(shown);
        return true;
    }
    if (type == db::WriteType::DateTime) {
        const double days = std::holds_alternative<double>(value)
                                ? std::get<double>(value)
                                : static_cast<double>(std::get<std::int64_t>(value));
        // libmdb prints dates before 1900-03-01 and after about 2700 as "1900-01-00".
        if (days < 61 || days > 1e6)
            return false;
        std::string text = DateTimeText(days);
        if (text.size() == 10)
            text += " 00:00:00";
        cell = Quoted(text);
        return true;
    }
    cell = Plain(std::to_string(std::get<std::int64_t>(value)));
    return true;
}

// The bank as mdb-export prints each table, compared with the values written.
inline Readback ReadBackThroughMdbExport(const std::string& path,
                                         const std::vector<db::WriteTable>& tables) {
    Readback result;
    for (const db::WriteTable& table : tables) {
        const MdbExportRun run =
            RunMdbExport(path, table.name, std::string("-0 ") + ShellQuote(kMdbExportNull));
        if (run.status != 0 || !run.errors.empty()) {
            result.refused.push_back("mdb-export " + table.name + ": status " +
                                     std::to_string(run.status) + ", " + Shown(run.errors));
            continue;
        }
        std::vector<CsvRow> rows = ParseCsv(run.csv);
        if (!rows.empty())
            rows.erase(rows.begin());  // the header
        if (rows.size() != table.rows.size()) {
            result.changed.push_back("mdb-export: " + table.name + " has " +
                                     std::to_string(rows.size()) + " rows, written " +
                                     std::to_string(table.rows.size()));
        }
        for (std::size_t r = 0; r < std::min(rows.size(), table.rows.size()); ++r) {
            if (rows[r].size() != table.columns.size()) {
                result.changed.push_back("mdb-export: " + table.name + " row " + std::to_string(r) +
                                         " has " + std::to_string(rows[r].size()) + " fields");
                continue;
            }
            for (std::size_t c = 0; c < table.columns.size(); ++c) {
                CsvCell expected;
                if (!MdbExportForm(table.rows[r][c], table.columns[c].type, expected))
                    continue;
                // mdb-export prints no more of a memo than its 200,000-byte buffer holds.
                const CsvCell& printed = rows[r][c];
                if (printed.quoted && printed.text.size() == kMdbExportMemoBytes &&
                    expected.text.starts_with(printed.text)) {
                    continue;
                }
                if (!(expected == printed)) {
                    result.changed.push_back(
                        "mdb-export: " + table.name + " row " + std::to_string(r) + " column " +
                        table.columns[c].name + ": written " + WrittenText(table.rows[r][c]) +
                        ", printed " + (rows[r][c].quoted ? "quoted " : "") +
                        Shown(rows[r][c].text));
                }
            }
        }
    }
    return result;
}

}  // namespace mx::test

#pragma once
// Comparing two banks read whole with ReadBankTables (the one read and the one written
// from it), and the same two files as mdb-export prints them: what differs, as lines for
// a test failure. No test framework here.
#include <cstring>
#include <string>
#include <vector>

#include "db/bank_tables.h"
#include "support/bank_readback.h"
#include "support/mdb_export.h"

namespace mx::test {

inline const char* WriteTypeName(db::WriteType type) {
    static const char* const kNames[] = {"Byte", "Int",    "Long",    "Double",   "DateTime",
                                         "Text", "Memo",   "Boolean", "Currency", "Single",
                                         "Guid", "Binary", "Ole"};
    return kNames[static_cast<int>(type)];
}

inline std::string ColumnText(const db::WriteColumn& column) {
    std::string text = column.name + " " + WriteTypeName(column.type);
    if (column.type == db::WriteType::Text)
        text += "(" + std::to_string(column.text_chars) + ")";
    if (column.type == db::WriteType::Binary)
        text += "(" + std::to_string(column.binary_bytes) + ")";
    return text;
}

// Values compared exactly: doubles bit for bit (a NaN never comes out of a bank), strings byte
// for byte, the kind of value too (an integer 1 is not the double 1).
inline bool SameWriteValue(const db::WriteValue& a, const db::WriteValue& b) {
    if (a.index() != b.index())
        return false;
    if (const auto* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return std::memcmp(x, &y, sizeof y) == 0;
    }
    return a == b;
}

// Every table, column and row of `read` against `expected`.
inline std::vector<std::string> BankDifferences(const std::vector<db::WriteTable>& expected,
                                                const std::vector<db::WriteTable>& read) {
    std::vector<std::string> differences;
    if (read.size() != expected.size())
        differences.push_back(std::to_string(read.size()) + " tables, expected " +
                              std::to_string(expected.size()));
    for (std::size_t t = 0; t < std::min(read.size(), expected.size()); ++t) {
        const db::WriteTable& want = expected[t];
        const db::WriteTable& got = read[t];
        if (got.name != want.name) {
            differences.push_back("table " + std::to_string(t) + " is " + got.name + ", expected " +
                                  want.name);
            continue;
        }
        std::string want_columns, got_columns;
        for (const auto& column : want.columns)
            want_columns += ColumnText(column) + ", ";
        for (const auto& column : got.columns)
            got_columns += ColumnText(column) + ", ";
        if (got_columns != want_columns) {
            differences.push_back(want.name + ": columns " + got_columns + "expected " +
                                  want_columns);
            continue;
        }
        if (got.rows.size() != want.rows.size())
            differences.push_back(want.name + ": " + std::to_string(got.rows.size()) +
                                  " rows, expected " + std::to_string(want.rows.size()));
        for (std::size_t r = 0; r < std::min(got.rows.size(), want.rows.size()); ++r) {
            for (std::size_t c = 0; c < want.columns.size(); ++c) {
                if (!SameWriteValue(got.rows[r][c], want.rows[r][c]))
                    differences.push_back(want.name + " row " + std::to_string(r) + " column " +
                                          want.columns[c].name + ": " +
                                          WrittenText(got.rows[r][c]) + ", expected " +
                                          WrittenText(want.rows[r][c]));
            }
        }
    }
    return differences;
}

inline constexpr const char* kExportNull = "<NULL>";

// A table as mdb-export prints it (binary data in hex, NULL marked), header row first;
// `drop` names columns left out of the comparison (those a bank could not keep).
inline std::vector<CsvRow> ExportedTable(const std::string& file, const std::string& table,
                                         const std::vector<std::string>& drop,
                                         std::string& errors) {
    const MdbExportRun run =
        RunMdbExport(file, table, std::string("-0 ") + ShellQuote(kExportNull) + " -b hex");
    if (run.status != 0)
        errors += "mdb-export " + table + " ended with " + std::to_string(run.status) + "; ";
    errors += run.errors;
    std::vector<CsvRow> rows = ParseCsv(run.csv);
    if (rows.empty() || drop.empty())
        return rows;
    std::vector<bool> keep(rows.front().size(), true);
    for (std::size_t c = 0; c < keep.size(); ++c) {
        for (const std::string& name : drop)
            keep[c] = keep[c] && rows.front()[c].text != name;
    }
    for (CsvRow& row : rows) {
        CsvRow kept;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c >= keep.size() || keep[c])
                kept.push_back(std::move(row[c]));
        }
        row = std::move(kept);
    }
    return rows;
}

}  // namespace mx::test

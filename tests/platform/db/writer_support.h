#pragma once
// Shared by the Jet4 writer's tests: running the mdbtools commands on a written file and
// reading their CSV output back.
#include <stdio.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bank_fixture.h"
#include "db/jet4_writer.h"

namespace mx::test {

struct CommandResult {
    int status = -1;
    std::string out;
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[65536];
    std::size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.out.append(buffer, got);
    }
    result.status = pclose(pipe);
    return result;
}

inline std::string ReadFile(const std::string& path) {
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return bytes;
    }
    char buffer[65536];
    std::size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, got);
    }
    fclose(file);
    return bytes;
}

// A CSV cell as mdb-export writes it: text-like values are quoted, numbers and NULL are not.
struct CsvCell {
    bool quoted = false;
    std::string text;
    bool operator==(const CsvCell&) const = default;
};
using CsvRow = std::vector<CsvCell>;

inline std::ostream& operator<<(std::ostream& out, const CsvCell& cell) {
    return cell.quoted ? out << '"' << cell.text << '"' : out << cell.text;
}

// Parses mdb-export's default CSV: commas, double quotes doubled inside quoted cells, and
// line breaks inside quoted cells kept.
inline std::vector<CsvRow> ParseCsv(const std::string& text) {
    std::vector<CsvRow> rows;
    CsvRow row;
    CsvCell cell;
    bool in_quotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_quotes) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell.text += '"';
                ++i;
            } else if (c == '"') {
                in_quotes = false;
            } else {
                cell.text += c;
            }
        } else if (c == '"') {
            in_quotes = true;
            cell.quoted = true;
        } else if (c == ',') {
            row.push_back(cell);
            cell = {};
        } else if (c == '\n') {
            row.push_back(cell);
            rows.push_back(row);
            row.clear();
            cell = {};
        } else if (c != '\r') {
            cell.text += c;
        }
    }
    if (!row.empty() || !cell.text.empty() || cell.quoted) {
        row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

// The table as mdb-export prints it (header row first), dates as "YYYY-MM-DD HH:MM:SS".
// libmdb's warnings (a page that does not belong to the table, a memo of the wrong length,
// ...) go to stderr, so a clean read leaves it empty.
inline std::vector<CsvRow> MdbExport(const std::string& path, const std::string& table) {
    const std::string errors = path + ".stderr";
    const CommandResult result =
        RunCommand("mdb-export -D '%Y-%m-%d %H:%M:%S' -T '%Y-%m-%d %H:%M:%S' '" + path + "' '" +
                   table + "' 2>'" + errors + "'");
    EXPECT_EQ(result.status, 0) << "mdb-export " << path << " " << table;
    const CommandResult warnings = RunCommand("cat '" + errors + "'");
    EXPECT_EQ(warnings.out, "") << "mdb-export " << path << " " << table;
    std::remove(errors.c_str());
    return ParseCsv(result.out);
}

inline CsvCell Quoted(std::string text) {
    return {true, std::move(text)};
}
inline CsvCell Plain(std::string text) {
    return {false, std::move(text)};
}

// A table of many short rows, large enough for a type-1 usage map (more than 512 data
// pages); built and written once per test program.
inline constexpr int kLargeRowCount = 200000;
inline std::int64_t LargeRowValue(int row) {
    return std::int64_t{row} * 7 - 100000;
}

inline const db::WriteTable& LargeTable() {
    static const db::WriteTable table = [] {
        db::WriteTable t{
            "big",
            {{"n", db::WriteType::Long}, {"v", db::WriteType::Long}, {"s", db::WriteType::Text, 8}},
            {}};
        t.rows.reserve(kLargeRowCount);
        for (int i = 0; i < kLargeRowCount; ++i) {
            t.rows.push_back(
                {std::int64_t{i}, LargeRowValue(i),
                 i % 10 == 0 ? db::WriteValue{} : db::WriteValue{"r" + std::to_string(i % 1000)}});
        }
        return t;
    }();
    return table;
}

inline const std::string& LargeBankPath() {
    static const std::string path = WriteTempBank({LargeTable()}, "large.mdb");
    return path;
}

}  // namespace mx::test

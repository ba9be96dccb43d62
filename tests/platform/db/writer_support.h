#pragma once
// Shared by the Jet4 writer's tests: mdb-export on a written file, and a large table.
#include <stdio.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "db/jet4_writer.h"
#include "support/bank_fixture.h"
#include "support/mdb_export.h"

namespace mx::test {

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

// The table as mdb-export prints it (header row first), dates as "YYYY-MM-DD HH:MM:SS".
// libmdb's warnings (a page that does not belong to the table, a memo of the wrong length,
// ...) go to stderr, so a clean read leaves it empty.
inline std::vector<CsvRow> MdbExport(const std::string& path, const std::string& table) {
    const MdbExportRun run = RunMdbExport(path, table);
    EXPECT_EQ(run.status, 0) << "mdb-export " << path << " " << table;
    EXPECT_EQ(run.errors, "") << "mdb-export " << path << " " << table;
    return ParseCsv(run.csv);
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

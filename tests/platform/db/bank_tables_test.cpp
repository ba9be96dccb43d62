// A whole bank read with ReadBankTables and written again by the Jet4 writer: every real
// Access file keeps every table, column and row, read back by the worker and by
// mdb-export, and what cannot be kept is named, exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "db/bank_tables.h"
#include "db/jet4_writer.h"
#include "support/bank_fixture.h"
#include "support/bank_tables_compare.h"
#include "support/mdb_export.h"
#include "support/real_banks.h"
#include "support/write_errc_name.h"
#include "window/db_error_text.h"

namespace mx::db {
namespace {

namespace fs = std::filesystem;

// Connects to path and reads every table into bank. On either failure it records a non-fatal
// failure with the error's Chinese text and returns false, so callers wrap it in ASSERT_TRUE to
// stop the test there.
bool ReadBank(const std::string& path, BankTables& bank) {
    Connection connection;
    if (!connection.Connect(path, "")) {
        ADD_FAILURE() << "cannot open " << path << ": " << ChineseText(connection.LastFailure());
        return false;
    }
    DbError error;
    if (!ReadBankTables(connection, bank, error)) {
        ADD_FAILURE() << "cannot read " << path << ": " << ChineseText(error);
        return false;
    }
    return true;
}

std::string NotKeptText(const NotKept& item) {
    // Indexed by the integer value of item.kind, so the string at index k names the kind whose
    // value is k. The result has the form "kind [table] [column]", the same form ExpectedNotKept
    // builds; a file-format item with empty table and column gives "file format [] []".
    static const char* const kKinds[] = {"column type", "file format", "indexes", "other"};
    return std::string(kKinds[static_cast<int>(item.kind)]) + " [" + item.table + "] [" +
           item.column + "]";
}

std::vector<std::string> NotKeptTexts(const std::vector<NotKept>& items) {
    std::vector<std::string> texts;
    for (const NotKept& item : items)
        texts.push_back(NotKeptText(item));
    // Sorted so that the comparison with ExpectedNotKept ignores the order in which the reader
    // reports items.
    std::sort(texts.begin(), texts.end());
    return texts;
}

// What a file holds that a Jet4 copy without indexes cannot keep, found without the
// database layer: the format from the header's version byte, indexes from mdb-schema, and
// the columns of types the writer has no form for from the columns libmdb lists.
std::vector<std::string> ExpectedNotKept(const std::string& path) {
    std::vector<std::string> expected;
    // A file shorter than 21 bytes, or one whose byte at offset 20 is anything other than 1, is
    // expected to report a file-format item.
    const std::string header = test::RunCommand("head -c 21 " + test::ShellQuote(path)).out;
    if (header.size() < 21 || header[20] != 1)
        expected.push_back("file format [] []");
    for (const std::string& table : test::MdbTables(path)) {
        const std::string schema =
            test::RunCommand("mdb-schema --indexes -T " + test::ShellQuote(table) + " " +
                             test::ShellQuote(path) + " mysql 2>/dev/null")
                .out;
        // Any one of the three markers in the mysql-dialect schema adds a single indexes item for
        // the table, however many indexes it has.
        if (schema.find("ADD INDEX") != std::string::npos ||
            schema.find("PRIMARY KEY") != std::string::npos ||
            schema.find("ADD UNIQUE") != std::string::npos)
            expected.push_back("indexes [" + table + "] []");
        const std::string access =
            test::RunCommand("mdb-schema -T " + test::ShellQuote(table) + " " +
                             test::ShellQuote(path) + " access 2>/dev/null")
                .out;
        // Unknown types (BIGINT and newer) and decimals.
        for (std::size_t at = 0; (at = access.find("\n\t[", at)) != std::string::npos;) {
            const std::size_t end = access.find(']', at);
            const std::string name = access.substr(at + 3, end - at - 3);
            const std::string type = access.substr(end + 1, access.find('\n', end) - end - 1);
            if (type.find("Unknown") != std::string::npos ||
                type.find("Numeric") != std::string::npos)
                expected.push_back("column type [" + table + "] [" + name + "]");
            at = end;
        }
    }
    std::sort(expected.begin(), expected.end());
    return expected;
}

class RealBankKept : public testing::TestWithParam<std::string> {};

// The not_kept list read from the real file must match the one found independently. The copy is
// then written, read back and compared row for row. The copy itself must keep everything, and its
// mdb-export must match the original's.
TEST_P(RealBankKept, SurvivesReadAndWriteWithEveryRowUnchanged) {
    MX_NEEDS_REAL_BANKS();
    const std::string original = (test::RealBanksDir() / GetParam()).string();
    BankTables bank;
    ASSERT_TRUE(ReadBank(original, bank));
    EXPECT_EQ(NotKeptTexts(bank.not_kept), ExpectedNotKept(original));

    const std::string copy = (fs::path(test::MakeTempDir()) / "copy.mdb").string();
    WriteError write_error;
    ASSERT_TRUE(WriteJet4File(copy, bank.tables, &write_error))
        << test::WriteErrcName(write_error.code) << " in " << write_error.table << " row "
        << write_error.row << " column " << write_error.column;

    BankTables again;
    ASSERT_TRUE(ReadBank(copy, again));
    for (const std::string& difference : test::BankDifferences(bank.tables, again.tables))
        ADD_FAILURE() << "read back by the worker: " << difference;
    // The copy was written without indexes and only with types the writer has, so reading it again
    // must report nothing lost.
    EXPECT_EQ(NotKeptTexts(again.not_kept), std::vector<std::string>{})
        << "a Jet4 file without indexes, of types the writer wrote, keeps everything";

    // Same table names, in the same order, before the per-table export comparison.
    ASSERT_EQ(test::MdbTables(copy), test::MdbTables(original));
    for (const WriteTable& table : bank.tables) {
        std::vector<std::string> dropped;
        // Columns of this table whose type was not kept are given to the original's export only,
        // because the copy was written without them.
        for (const NotKept& item : bank.not_kept) {
            if (item.kind == NotKept::Kind::ColumnType && item.table == table.name)
                dropped.push_back(item.column);
        }
        std::string errors;
        const auto before = test::ExportedTable(original, table.name, dropped, errors);
        const auto after = test::ExportedTable(copy, table.name, {}, errors);
        EXPECT_EQ(after, before) << "mdb-export of " << table.name;
        // errors collects output from both exports. It is required to stay empty only for tables
        // that lost no column.
        if (dropped.empty()) {
            EXPECT_EQ(errors, "") << table.name;
        }
    }
}

// One test case per real bank file, each named by RealBankCaseName.
INSTANTIATE_TEST_SUITE_P(EveryFile, RealBankKept, testing::ValuesIn(test::RealBankFileNames()),
                         test::RealBankCaseName);

// A bank of two tables, 9,000 rows in all, for the progress reports.
std::string ProgressBank() {
    // 5000 + 4000 = 9000 rows in total. In second, b alternates 0 and 1 and m is i × 10000, so the
    // last row (i = 3999) is {1, 39990000}.
    WriteTable first{"first", {{"n", WriteType::Long}}, {}};
    WriteTable second{"second", {{"b", WriteType::Boolean}, {"m", WriteType::Currency}}, {}};
    for (std::int64_t i = 0; i < 5000; ++i)
        first.rows.push_back({i});
    for (std::int64_t i = 0; i < 4000; ++i)
        second.rows.push_back({i % 2, i * 10000});
    return test::WriteTempBank({first, second});
}

TEST(BankTablesProgress, ReportsRowsOfTheTotalAndEndsAtIt) {
    Connection connection;
    ASSERT_TRUE(connection.Connect(ProgressBank(), "")) << ChineseText(connection.LastFailure());
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    BankTables bank;
    DbError error;
    ASSERT_TRUE(ReadBankTables(connection, bank, error,
                               [&](std::uint64_t read, std::uint64_t total) {
                                   reports.emplace_back(read, total);
                                   return true;
                               }))
        << ChineseText(error);
    // The reports come every 4096 rows counted over both tables, plus one at each table's end:
    // 4096, then 5000 when first ends, then 8192 (3192 rows into second), then 9000.
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected = {
        {4096, 9000}, {5000, 9000}, {8192, 9000}, {9000, 9000}};
    EXPECT_EQ(reports, expected);
    ASSERT_EQ(bank.tables.size(), 2u);
    EXPECT_EQ(bank.tables[1].rows.back(),
              (std::vector<WriteValue>{std::int64_t{1}, std::int64_t{39990000}}));
}

TEST(BankTablesProgress, CancellingFailsAndLeavesTheBankAsItWas) {
    Connection connection;
    ASSERT_TRUE(connection.Connect(ProgressBank(), "")) << ChineseText(connection.LastFailure());
    BankTables bank;
    bank.tables.push_back({"earlier", {{"x", WriteType::Long}}, {}});
    DbError error;
    int calls = 0;
    // The callback refuses at its first report. calls == 1 then shows that no further report
    // follows a refusal.
    EXPECT_FALSE(ReadBankTables(connection, bank, error, [&](std::uint64_t, std::uint64_t) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(error.code, DbErrc::Cancelled);
    EXPECT_EQ(error.file, connection.File());
    EXPECT_EQ(calls, 1);
    // The failed read left bank exactly as it was, keeping the one table put there beforehand.
    ASSERT_EQ(bank.tables.size(), 1u);
    EXPECT_EQ(bank.tables[0].name, "earlier");
    // The connection is still good for the next read.
    EXPECT_TRUE(ReadBankTables(connection, bank, error)) << ChineseText(error);
    // The count is 2, not 3, because a successful read replaces the earlier table with the file's
    // two tables.
    EXPECT_EQ(bank.tables.size(), 2u);
}

}  // namespace
}  // namespace mx::db

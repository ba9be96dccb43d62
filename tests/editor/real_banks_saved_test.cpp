// Every real Access file opened in the editor and saved under a new name, as a teacher would
// after the editor names what it cannot keep: every table the new file holds equals the
// original, read back by the worker and by mdb-export, bar the columns it named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bank_io.h"
#include "support/bank_tables_compare.h"
#include "support/mdb_export.h"
#include "support/real_banks.h"
#include "support/temp_dir.h"

namespace mx::editor {
namespace {

namespace fs = std::filesystem;

class RealBankSaved : public testing::TestWithParam<std::string> {};

TEST_P(RealBankSaved, KeepsEveryTableItDoesNotName) {
    MX_NEEDS_REAL_BANKS();
    const std::string original = (test::RealBanksDir() / GetParam()).string();
    ReadResult opened;
    IoFailure failure;
    ASSERT_TRUE(ReadBank(original, opened, failure)) << failure.message.toStdString();

    const test::TempDir folder;
    const std::string copy = folder / "copy.mdb";
    std::optional<db::FileStamp> stamp;
    ASSERT_TRUE(SaveBank(copy, opened.tables, std::nullopt, stamp, failure))
        << failure.message.toStdString();
    EXPECT_TRUE(stamp.has_value());

    ReadResult again;
    ASSERT_TRUE(ReadBank(copy, again, failure)) << failure.message.toStdString();
    for (const std::string& difference :
         test::BankDifferences(opened.tables.tables, again.tables.tables))
        ADD_FAILURE() << "read back by the worker: " << difference;
    EXPECT_TRUE(again.tables.not_kept.empty()) << "the saved file keeps all it holds";

    ASSERT_EQ(test::MdbTables(copy), test::MdbTables(original));
    for (const db::WriteTable& table : opened.tables.tables) {
        std::vector<std::string> named;
        for (const db::NotKept& item : opened.tables.not_kept)
            if (item.kind == db::NotKept::Kind::ColumnType && item.table == table.name)
                named.push_back(item.column);
        std::string errors;
        EXPECT_EQ(test::ExportedTable(copy, table.name, {}, errors),
                  test::ExportedTable(original, table.name, named, errors))
            << "mdb-export of " << table.name;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, RealBankSaved, testing::ValuesIn(test::RealBankFileNames()),
                         test::RealBankCaseName);

}  // namespace
}  // namespace mx::editor

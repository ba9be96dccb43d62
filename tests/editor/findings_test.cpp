/*
 * Checks that the editor's in-memory findings match what the command-line bank tool reports for
 * the same bank saved to disk. Each case spoils a generated bank in one way, saves it next to a
 * picture folder, runs the tool's check, and compares its output lines, in order, with FindingText
 * of each editor finding. The case also lists the rows the findings must name, which keeps the row
 * attached to each finding honest. A last test shows that a bank without a path gets no picture
 * checks.
 */
#include <gtest/gtest.h>

#include <functional>

#include "bank_findings.h"
#include "bank_io.h"
#include "editor_test_support.h"
#include "support/bank_tool.h"

namespace mx::editor::test {
namespace {

using tools::test::Lines;
using tools::test::RunBankTool;
using tools::test::TempDir;
using tools::test::WriteFile;

struct FindingCase {
    const char* name;
    // Spoils the freshly generated bank in place before it is saved.
    std::function<void(db::BankTables&)> spoil;
    // The rows whose findings must name them (a finding about the bank names none).
    std::vector<int> rows;
};

// Dereferences the lookup unchecked, so it must only be used while the bank still has a shiti
// table.
db::WriteTable& Shiti(db::BankTables& bank) {
    return *db::FindBankTable(bank, "shiti");
}

class Findings : public ::testing::TestWithParam<FindingCase> {};

// The bank saved to a file and checked by the tool gives the same lines, in the same order,
// as the editor finds in memory.
TEST_P(Findings, AreThoseTheToolFindsInTheSavedFile) {
    const TempDir dir;
    db::BankTables bank = SmallBank({4, 4, 2});
    GetParam().spoil(bank);
    // A picture file that does exist, so the Pictures case can tell a found name from a missing
    // one.
    WriteFile(dir.path() / "picture/there.jpg", std::string("\xFF\xD8\xFF\xE0jpeg", 8));
    const std::string path = dir / "data.mdb";
    std::optional<db::FileStamp> stamp;
    IoFailure failure;
    ASSERT_TRUE(SaveBank(path, bank, std::nullopt, stamp, failure))
        << failure.message.toStdString();
    const tools::test::ToolRun check = RunBankTool({"check", path});
    // Only exit code 2 stops the test here; any other code goes on to the comparison of lines.
    ASSERT_NE(check.exit_code, 2) << check.err;

    const std::vector<EditorFinding> found = FindBankProblems(bank, path);
    std::vector<std::string> lines;
    std::vector<int> rows;
    for (const EditorFinding& finding : found) {
        lines.push_back(tools::FindingText(finding.finding));
        // Findings about the whole bank have a negative row and are left out of the row list.
        if (finding.row >= 0)
            rows.push_back(finding.row);
    }
    EXPECT_EQ(lines, Lines(check.out));
    EXPECT_EQ(rows, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Banks, Findings,
    ::testing::Values(
        FindingCase{"Sound", [](db::BankTables&) {}, {}},
        FindingCase{"AnswersAndTexts",
                    [](db::BankTables& bank) {
                        Shiti(bank).rows[1][8] = std::int64_t{3};    // true/false answer 3
                        Shiti(bank).rows[5][8] = std::monostate{};   // no answer
                        Shiti(bank).rows[8][8] = std::int64_t{31};   // digits descending
                        Shiti(bank).rows[6][2] = std::string("  ");  // blank title
                        Shiti(bank).rows[7][5] = std::monostate{};   // option 3 missing
                    },
                    {1, 5, 6, 7, 8}},
        FindingCase{"IdsUsedTwiceAndEmpty",
                    [](db::BankTables& bank) {
                        Shiti(bank).rows[6][0] = std::int64_t{2};
                        Shiti(bank).rows[9][0] = std::int64_t{2};
                        Shiti(bank).rows[3][0] = std::monostate{};
                        Shiti(bank).rows[4][0] = std::int64_t{-5};
                    },
                    {3, 4, 6, 9}},
        FindingCase{"Pictures",
                    [](db::BankTables& bank) {
                        Shiti(bank).rows[0][7] = std::string("there.jpg");
                        // Row 2 differs from the existing file only in letter case and is expected
                        // to be named; row 0 matches it exactly and is not.
                        Shiti(bank).rows[2][7] = std::string("THERE.JPG");
                        Shiti(bank).rows[3][7] = std::string("missing.png");
                        Shiti(bank).rows[4][7] = std::string("../outside.jpg");
                    },
                    {2, 3, 4}},
        FindingCase{"ConfigAndCounts",
                    [](db::BankTables& bank) {
                        db::WriteTable& config = *db::FindBankTable(bank, "config");
                        config.rows[0][0] = std::string("KM4");
                        // The copied row gives the config table two rows; the config findings name
                        // no row, so only question row 0 is expected.
                        config.rows.push_back(config.rows[0]);
                        Shiti(bank).rows[0][1] = std::int64_t{7};
                    },
                    {0}},
        FindingCase{"NoQuestionTable", [](db::BankTables& bank) { bank.tables.pop_back(); }, {}}),
    [](const ::testing::TestParamInfo<FindingCase>& row) { return row.param.name; });

// With an empty path, a picture name that has no file must not appear in any finding.
TEST(Findings, NewBankIsCheckedWithoutPictures) {
    db::BankTables bank = SmallBank({1, 1, 0});
    Shiti(bank).rows[0][7] = std::string("nowhere.jpg");
    for (const EditorFinding& finding : FindBankProblems(bank, ""))
        EXPECT_EQ(finding.finding.what.find("nowhere.jpg"), std::string::npos);
}

}  // namespace
}  // namespace mx::editor::test

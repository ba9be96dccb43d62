// `mockexam-bank export`: the CSV form of any table, checked against mdbtools' mdb-export.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "db/jet4_writer.h"
#include "support/mdb_export.h"
#include "support/real_banks.h"
#include "tool_test_support.h"

namespace mx::tools::test {
namespace {

namespace fs = std::filesystem;

std::string WithoutDashes(std::string text) {
    std::erase(text, '-');
    return text;
}

// Equal up to the ways the two programs are allowed to differ in form.
bool SameValue(const std::string& ours, const std::string& theirs) {
    if (ours == theirs)
        return true;
    if (mx::test::AsMdbExportShowsText(ours) == theirs)
        return true;
    if (ours.size() == 10 && ours + " 00:00:00" == theirs)
        return true;  // a date at midnight
    // libmdb 1.0.0 drops the fourth dash of a GUID and cannot print dates before 1900.
    if (ours.starts_with('{') && WithoutDashes(ours) == WithoutDashes(theirs))
        return true;
    if (theirs == "1900-01-00 00:00:00")
        return true;
    char* end_ours = nullptr;
    char* end_theirs = nullptr;
    const double a = std::strtod(ours.c_str(), &end_ours);
    const double b = std::strtod(theirs.c_str(), &end_theirs);
    if (ours.empty() || theirs.empty() || *end_ours != '\0' || *end_theirs != '\0')
        return false;
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
}

TEST(ExportAgainstMdbExport, EveryTableOfTheRealFiles) {
    MX_NEEDS_REAL_BANKS();
    if (mx::test::RunCommand("command -v mdb-export").out.empty())
        GTEST_SKIP() << "mdb-export is not installed";
    int tables = 0;
    for (const auto& entry : fs::directory_iterator(MOCKEXAM_REALBANKS_DIR)) {
        const std::string file = entry.path().string();
        if (!entry.is_regular_file() ||
            (entry.path().extension() != ".mdb" && entry.path().extension() != ".accdb")) {
            continue;
        }
        for (const std::string& table : mx::test::MdbTables(file)) {
            SCOPED_TRACE(entry.path().filename().string() + " " + table);
            ++tables;
            const ToolRun ours = RunBankTool({"export", file, table});
            ASSERT_EQ(ours.exit_code, 0) << ours.err;
            const auto our_rows = mx::test::ParseCsv(ours.out);
            const auto their_rows = mx::test::ParseCsv(mx::test::RunMdbExport(file, table).csv);
            ASSERT_EQ(our_rows.size(), their_rows.size());
            for (std::size_t r = 0; r < our_rows.size(); ++r) {
                ASSERT_EQ(our_rows[r].size(), their_rows[r].size()) << "row " << r;
                for (std::size_t c = 0; c < our_rows[r].size(); ++c) {
                    EXPECT_TRUE(SameValue(our_rows[r][c].text, their_rows[r][c].text))
                        << "row " << r << ", column " << their_rows[0][c].text << ": ours \""
                        << our_rows[r][c].text << "\", mdb-export \"" << their_rows[r][c].text
                        << "\"";
                }
            }
        }
    }
    EXPECT_GT(tables, 40);
}

TEST(ExportTable, EveryKindOfValueInItsTextForm) {
    const TempDir temp;
    using db::WriteType;
    db::WriteTable table{"Misc",
                         {{"b", WriteType::Byte},
                          {"i", WriteType::Int},
                          {"l", WriteType::Long},
                          {"d", WriteType::Double},
                          {"when", WriteType::DateTime},
                          {"name", WriteType::Text, 20},
                          {"note", WriteType::Memo}},
                         {}};
    table.rows.push_back({std::int64_t{255}, std::int64_t{-7}, std::int64_t{123456}, 0.1, 43831.5,
                          std::string("a,b"), std::string("line\nbreak \"q\"")});
    table.rows.push_back({std::monostate{}, std::monostate{}, std::monostate{}, 1e20, 43831.0,
                          std::string(""), std::monostate{}});
    table.rows.push_back({std::int64_t{0}, std::int64_t{0}, std::int64_t{0}, 0.0000012,
                          std::monostate{}, std::string("中文"), std::string("  ")});
    std::string error;
    ASSERT_TRUE(db::WriteJet4File(temp / "misc.mdb", {table}, &error)) << error;

    const ToolRun run = RunBankTool({"export", temp / "misc.mdb", "misc"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "b,i,l,d,when,name,note\r\n"
              "255,-7,123456,0.1,2020-01-01 12:00:00,\"a,b\",\"line\nbreak \"\"q\"\"\"\r\n"
              ",,,1e+020,2020-01-01,,\r\n"
              "0,0,0,1.2e-006,,中文,\"  \"\r\n");

    const ToolRun to_folder =
        RunBankTool({"export", temp / "misc.mdb", "Misc", "-o", temp / "out"});
    ASSERT_EQ(to_folder.exit_code, 0) << to_folder.err;
    EXPECT_EQ(ReadFile(temp.path() / "out" / "Misc.csv"), run.out);
}

TEST(ExportTable, UnusableInputsSayWhyInOneLine) {
    const TempDir temp;
    db::WriteTable table{"only", {{"x", db::WriteType::Long}}, {{std::int64_t{1}}}};
    ASSERT_TRUE(db::WriteJet4File(temp / "only.mdb", {table}));
    const std::string corrupt =
        (fs::path(MOCKEXAM_REALBANKS_DIR) / "corrupt" / "catalog-loop-jet4-a.mdb").string();
    std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"export", temp / "only.mdb", "shiti"},
         "mockexam-bank export: " + temp / "only.mdb" + " has no table shiti\n"},
        {{"export", temp / "only.mdb", "-o", temp / "bank"},
         "mockexam-bank export: " + temp / "only.mdb" +
             " has no table config, so it is not a bank\n"},
        {{"export", temp / "missing.mdb", "x"}, ""},
    };
    if (mx::test::RealBanksForSomeCases())
        cases.push_back({{"export", corrupt, "x"}, ""});
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args[1]);
        ExpectRefusal(args, message);
    }
    EXPECT_FALSE(fs::exists(temp.path() / "bank"));
}

}  // namespace
}  // namespace mx::tools::test

// `mockexam-bank export`: the CSV form of any table, checked against mdbtools' mdb-export.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/gbk_conversion.h"
#include "db/jet4_writer.h"
#include "support/bank_tool.h"
#include "support/mdb_export.h"
#include "support/real_banks.h"
#include "support/write_errc_name.h"

namespace mx::tools::test {
namespace {

namespace fs = std::filesystem;

// Strips every dash so that two GUIDs compare equal whichever dashes either side kept.
std::string WithoutDashes(std::string text) {
    std::erase(text, '-');
    return text;
}

// The bytes written as hexadecimal digits, two a byte; "" when `hex` is not that.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    // Only upper-case digits are accepted, as -b hex writes them. An odd length or any other
    // character gives the empty string, which never equals a GUID starting with a brace.
    if (hex.size() % 2 != 0 || hex.find_first_not_of("0123456789ABCDEF") != std::string::npos)
        return bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Equal up to the ways the two programs are allowed to differ in form.
bool SameValue(const std::string& ours, const std::string& theirs) {
    if (ours == theirs)
        return true;
    // Ours is put into the form mdb-export shows for text, then compared again.
    if (mx::test::AsMdbExportShowsText(ours) == theirs)
        return true;
    if (ours.size() == 10 && ours + " 00:00:00" == theirs)
        return true;  // a date at midnight
    // libmdb 1.0.0 drops the fourth dash of a GUID and cannot print dates before 1900.
    // With -b hex it also writes a GUID's text in hexadecimal; ours stays text.
    if (ours.starts_with('{') && (WithoutDashes(ours) == WithoutDashes(theirs) ||
                                  WithoutDashes(ours) == WithoutDashes(FromHex(theirs)))) {
        return true;
    }
    // This is what mdb-export writes for a date it cannot print, so it is accepted whatever ours
    // says.
    if (theirs == "1900-01-00 00:00:00")
        return true;
    char* end_ours = nullptr;
    char* end_theirs = nullptr;
    // Last, the two are compared as numbers. Each must parse whole, and they may differ by a
    // millionth of the larger of 1 and |b|. So 0.1 against 0.10000001 passes (difference 1e-8),
    // but 100 against 100.001 fails (difference 0.001, bound about 1e-4).
    const double a = std::strtod(ours.c_str(), &end_ours);
    const double b = std::strtod(theirs.c_str(), &end_theirs);
    // strtod reads "" as 0 with its end at the terminator, so without this check "" and "0" would
    // count as equal.
    if (ours.empty() || theirs.empty() || *end_ours != '\0' || *end_theirs != '\0')
        return false;
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
}

TEST(ExportAgainstMdbExport, EveryTableOfTheRealFiles) {
    MX_NEEDS_REAL_BANKS();
    // The test is skipped, not failed, when mdb-export is not on the PATH, since it is the
    // reference.
    if (mx::test::RunCommand("command -v mdb-export").out.empty())
        GTEST_SKIP() << "mdb-export is not installed";
    int tables = 0;
    for (const auto& entry : fs::directory_iterator(MOCKEXAM_REALBANKS_DIR)) {
        const std::string file = entry.path().string();
        // Only .mdb and .accdb files in the real-bank folder are exported; other entries are
        // passed over.
        if (!entry.is_regular_file() ||
            (entry.path().extension() != ".mdb" && entry.path().extension() != ".accdb")) {
            continue;
        }
        for (const std::string& table : mx::test::MdbTables(file)) {
            SCOPED_TRACE(entry.path().filename().string() + " " + table);
            ++tables;
            const ToolRun ours = RunBankTool({"export", file, table});
            ASSERT_EQ(ours.exit_code, 0) << ours.err;
            // OLE and binary data as hexadecimal digits: every export is text.
            EXPECT_TRUE(IsValidUtf8(ours.out));
            EXPECT_EQ(ours.out.find('\0'), std::string::npos);
            const auto our_rows = mx::test::ParseCsv(ours.out);
            const auto their_rows =
                mx::test::ParseCsv(mx::test::RunMdbExport(file, table, "-b hex").csv);
            // Row counts, then each row's field count, must match before fields are compared, so
            // no index runs past either side.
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
    // This guards against a folder that was empty or unread: the loop must have met more than 40
    // tables.
    EXPECT_GT(tables, 40);
}

TEST(ExportTable, EveryKindOfValueInItsTextForm) {
    const TempDir temp;
    using db::WriteType;
    // One column of each kind of type is written; the rows start empty and are pushed below.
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
    // std::monostate is a null and exports as an empty field; the empty Text string exports empty
    // too.
    table.rows.push_back({std::monostate{}, std::monostate{}, std::monostate{}, 1e20, 43831.0,
                          std::string(""), std::monostate{}});
    // A Memo of two blanks is quoted, because a field with a leading blank is quoted.
    table.rows.push_back({std::int64_t{0}, std::int64_t{0}, std::int64_t{0}, 0.0000012,
                          std::monostate{}, std::string("中文"), std::string("  ")});
    db::WriteError error;
    ASSERT_TRUE(db::WriteJet4File(temp / "misc.mdb", {table}, &error))
        << mx::test::WriteErrcName(error.code);

    // The table was written as "Misc" but is asked for as "misc", so this also checks that the
    // name is found regardless of case.
    const ToolRun run = RunBankTool({"export", temp / "misc.mdb", "misc"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Doubles show three-digit exponents (1e+020, 1.2e-006). 43831.5 shows as 2020-01-01 12:00:00,
    // and 43831.0, falling at midnight, shows as the date alone.
    EXPECT_EQ(run.out,
              "b,i,l,d,when,name,note\r\n"
              "255,-7,123456,0.1,2020-01-01 12:00:00,\"a,b\",\"line\nbreak \"\"q\"\"\"\r\n"
              ",,,1e+020,2020-01-01,,\r\n"
              "0,0,0,1.2e-006,,中文,\"  \"\r\n");

    // With -o and a folder, the table goes to <folder>/Misc.csv, named as written and
    // byte-for-byte the same as the stdout export.
    const ToolRun to_folder =
        RunBankTool({"export", temp / "misc.mdb", "Misc", "-o", temp / "out"});
    ASSERT_EQ(to_folder.exit_code, 0) << to_folder.err;
    EXPECT_EQ(ReadFile(temp.path() / "out" / "Misc.csv"), run.out);
}

// A table of OLE data, as mdb-export -b hex writes it: two upper-case digits a byte.
TEST(ExportTable, OleDataAsHexDigits) {
    MX_NEEDS_REAL_BANKS();
    const std::string file = (fs::path(MOCKEXAM_REALBANKS_DIR) / "jet4-test2V2003.mdb").string();
    const ToolRun run = RunBankTool({"export", file, "MSP_PROJECTS"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto rows = mx::test::ParseCsv(run.out);
    ASSERT_GE(rows.size(), 2u);
    std::size_t column = 0;
    // The header row is searched for the column by name; the assert below fails if it is absent.
    while (column < rows[0].size() && rows[0][column].text != "RESERVED_BINARY_DATA")
        ++column;
    ASSERT_LT(column, rows[0].size());
    const std::string& hex = rows[1][column].text;
    // The first row's value must open with these fixed bytes in hexadecimal, and the whole value
    // must be upper-case digits, two per byte.
    EXPECT_TRUE(hex.starts_with("151C2D00020000000900100014001D00FFFFFFFF446F63756D656E74")) << hex;
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(hex.size() % 2, 0u);

    // The export help must mention that binary data is written as hexadecimal.
    const ToolRun help = RunBankTool({"export", "--help"});
    EXPECT_NE(help.out.find("hexadecimal"), std::string::npos) << help.out;
}

// Tables are read by name, never through SQL text: a reserved word is a name like any.
TEST(ExportTable, TableNamedWithAReservedWord) {
    const TempDir temp;
    for (const std::string name : {"select", "from"}) {
        SCOPED_TRACE(name);
        db::WriteTable table{name, {{"x", db::WriteType::Long}}, {{std::int64_t{7}}}};
        db::WriteError error;
        // The same path is rewritten on each pass, holding one table named by the reserved word.
        ASSERT_TRUE(db::WriteJet4File(temp / "reserved.mdb", {table}, &error))
            << mx::test::WriteErrcName(error.code);
        const ToolRun run = RunBankTool({"export", temp / "reserved.mdb", name});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        // The output is the header x and the single value 7, each record ending with CR LF.
        EXPECT_EQ(run.out, "x\r\n7\r\n");
    }
}

// A full disk is an error, whether the table fits the output buffer or not.
TEST(ExportTable, FullDiskIsAnError) {
    const TempDir temp;
    db::WriteTable table{"big", {{"x", db::WriteType::Long}, {"text", db::WriteType::Memo}}, {}};
    // The big table has 3000 rows of Memo text, set against small's single row, so both sizes
    // named in the comment above are run.
    for (int i = 0; i < 3000; ++i)
        table.rows.push_back({std::int64_t{i}, std::string("第") + std::to_string(i) + "行"});
    db::WriteTable small{"small", {{"x", db::WriteType::Long}}, {{std::int64_t{1}}}};
    ASSERT_TRUE(db::WriteJet4File(temp / "big.mdb", {table, small}));
    for (const char* name : {"big", "small"}) {
        SCOPED_TRACE(name);
        // Stdout goes to /dev/full, where every write fails for lack of space; both tables must
        // give exit code 2 and the same single line.
        const ToolRun run = RunBankToolWithOutput({"export", temp / "big.mdb", name}, "/dev/full");
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.err,
                  "mockexam-bank export: cannot write to stdout: No space left on device\n");
    }
}

TEST(ExportTable, UnusableInputsSayWhyInOneLine) {
    const TempDir temp;
    db::WriteTable table{"only", {{"x", db::WriteType::Long}}, {{std::int64_t{1}}}};
    ASSERT_TRUE(db::WriteJet4File(temp / "only.mdb", {table}));
    const std::string corrupt =
        (fs::path(MOCKEXAM_REALBANKS_DIR) / "corrupt" / "catalog-loop-jet4-a.mdb").string();
    // Each case pairs the arguments with the exact stderr expected; for the missing and the
    // damaged file the message is left empty.
    std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"export", temp / "only.mdb", "shiti"},
         "mockexam-bank export: " + temp / "only.mdb" + " has no table shiti\n"},
        {{"export", temp / "only.mdb", "-o", temp / "bank"},
         "mockexam-bank export: " + temp / "only.mdb" +
             " has no table config, so it is not a bank\n"},
        {{"export", temp / "missing.mdb", "x"}, ""},
    };
    // The damaged bank is tried only when the real files are present for some cases.
    if (mx::test::RealBanksForSomeCases())
        cases.push_back({{"export", corrupt, "x"}, ""});
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args[1]);
        ExpectRefusal(args, message);
    }
    // A refused -o export of a file that is not a bank must not leave its output folder behind.
    EXPECT_FALSE(fs::exists(temp.path() / "bank"));
}

}  // namespace
}  // namespace mx::tools::test

// A bank's text reaches the terminal with its control characters escaped, and the exported
// CSV keeps them exactly.
#include "terminal_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/bank_tool.h"

namespace mx::tools::test {
namespace {

// One case: the stored text and the exact string TerminalText is expected to return for it.
struct ShownCase {
    const char* name;
    std::string text;
    std::string shown;
};

class TerminalTextTest : public ::testing::TestWithParam<ShownCase> {};

// Each case compares the whole result, so both what gets escaped and what passes through unchanged
// are pinned.
TEST_P(TerminalTextTest, ControlsEscapedTheRestAsItIs) {
    EXPECT_EQ(TerminalText(GetParam().text), GetParam().shown);
}

const ShownCase kShown[] = {
    {"PlainAndChinese", "shiti id 7: 题目 ①, \"quoted\" \\path",
     "shiti id 7: 题目 ①, \"quoted\" \\path"},
    {"Empty", "", ""},
    {"RightToLeftOverride",
     "abc\xE2\x80\xAE"
     "def",
     "abc\\u202Edef"},
    {"EmbeddingsAndPop", "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD",
     "\\u202A\\u202B\\u202C\\u202D"},
    {"Isolates", "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9",
     "\\u2066\\u2067\\u2068\\u2069"},
    {"Marks", "\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C", "\\u200E\\u200F\\u061C"},
    {"LineAndParagraphSeparators",
     "a\xE2\x80\xA8"
     "b\xE2\x80\xA9",
     "a\\u2028b\\u2029"},
    {"Escape", "\x1B[2J\x1B]0;title\x07", "\\u001B[2J\\u001B]0;title\\u0007"},
    {"LineBreaksAndTab", "a\r\nb\tc", "a\\u000D\\u000Ab\\u0009c"},
    {"Nul", std::string("a\0b", 3), "a\\u0000b"},
    {"Delete", "a\x7F", "a\\u007F"},
    {"C1Controls", "\xC2\x80\xC2\x9B\xC2\x9F", "\\u0080\\u009B\\u009F"},
    {"NoBreakBlankIsShown",
     "a\xC2\xA0"
     "b",
     "a\xC2\xA0"
     "b"},
    {"ZeroWidthJoinerIsShown", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB",
     "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"},
    {"HebrewIsShown", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},
    {"BrokenUtf8StaysAsBytes", "a\xFF\xE2\x80", "a\xFF\xE2\x80"},
};

// gtest test names allow only ASCII letters, digits and underscores, so each case's ASCII name
// becomes its suffix.
INSTANTIATE_TEST_SUITE_P(Texts, TerminalTextTest, ::testing::ValuesIn(kShown),
                         [](const ::testing::TestParamInfo<ShownCase>& row) {
                             return std::string(row.param.name);
                         });

// The paper's refusal quotes the bank's ksmode; escaped, it cannot clear the screen.
TEST(TerminalTextOfTheTool, PaperRefusalQuotesTheBankEscaped) {
    const TempDir temp;
    // The ksmode holds an escape sequence that clears a terminal screen and a right-to-left
    // override; the build still accepts it.
    WriteFile(temp.path() / "config.csv", ConfigCsv("\x1B[2J\xE2\x80\xAE"));
    WriteFile(temp.path() / "shiti.csv", QuestionsCsv(20, 25, 5));
    ASSERT_EQ(RunBankTool({"build", temp.path().string(), "-o", temp / "data.mdb", "-q"}).exit_code,
              0);
    // With no exam profile for that ksmode the paper is refused with status 2, and the quoted
    // value appears escaped in the message.
    const ToolRun run = RunBankTool({"paper", temp / "data.mdb"});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err,
              "mockexam-bank paper: ksmode \"\\u001B[2J\\u202E\" selects no exam "
              "profile, so the program draws no paper\n");
}

// The CSV is the bank's data, not a message: every character comes back as stored.
TEST(TerminalTextOfTheTool, ExportedCsvKeepsTheCharacters) {
    const TempDir temp;
    // The title mixes the override, a colour escape, BEL, DEL, a C1 control, an isolate and
    // Chinese, each control of which TerminalText would escape.
    const std::string title = "\xE2\x80\xAE\x1B[31m\x07\x7F\xC2\x9B\xE2\x81\xA6题目";
    WriteFile(temp.path() / "config.csv", ConfigCsv("km4", "2020-01-01", title));
    WriteFile(temp.path() / "shiti.csv", QuestionsCsv(20, 25, 5));
    ASSERT_EQ(RunBankTool({"build", temp.path().string(), "-o", temp / "data.mdb", "-q"}).exit_code,
              0);
    const ToolRun table = RunBankTool({"export", temp / "data.mdb", "config"});
    EXPECT_EQ(table.exit_code, 0) << table.err;
    // The title is the row's last field and the row ends with CRLF, so finding ",title\r\n" shows
    // it came through byte for byte.
    EXPECT_NE(table.out.find("," + title + "\r\n"), std::string::npos) << table.out;
    // The same must hold for the file written by export -o, not only for a table sent to stdout.
    ASSERT_EQ(RunBankTool({"export", temp / "data.mdb", "-o", temp / "csv"}).exit_code, 0);
    EXPECT_NE(ReadFile(temp.path() / "csv" / "config.csv").find("," + title + "\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace mx::tools::test

// The bank writer's error codes worded by the tool: every code a whole sentence about the
// file the user named, with each of its parameters filled in.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>

#include "language_scope.h"
#include "support/bank_tool.h"
#include "support/mdb_export.h"
#include "support/write_errc_name.h"
#include "write_error_text.h"

namespace mx::tools::test {
namespace {

using db::WriteErrc;

// Fills every field with a value no other field holds, so a sentence shows which ones it used;
// file is a temporary name that no message may reveal.
db::WriteError Error(WriteErrc code) {
    db::WriteError error;
    error.code = code;
    error.table = "shiti";
    error.column = "type";
    error.row = 7;
    error.value = 99999;
    error.low = -32768;
    error.high = 32767;
    error.count = 300;
    error.limit = 255;
    error.file = "/tmp/out.mdb.tmp1";
    error.system = ENOSPC;
    return error;
}

TEST(WriteErrorText, EveryCodeIsOneSentenceAboutTheOutput) {
    // Checks every code from 1 to kLastWriteErrc; the value 0 is left out.
    for (int c = 1; c <= static_cast<int>(db::kLastWriteErrc); ++c) {
        const auto code = static_cast<WriteErrc>(c);
        SCOPED_TRACE(mx::test::WriteErrcName(code));
        const std::string text = WriteErrorText(Error(code), "out.mdb");
        // Every sentence names the path the user gave, "out.mdb", whether it was being written or
        // replaced.
        EXPECT_TRUE(text.starts_with("cannot write out.mdb: ") ||
                    text.starts_with("cannot replace out.mdb: "))
            << text;
        // A '{' left in the text would be an unfilled placeholder, and ".tmp" would mean the
        // temporary file's name leaked into the message.
        EXPECT_EQ(text.find('{'), std::string::npos) << text;
        EXPECT_EQ(text.find(".tmp"), std::string::npos) << text;
        // At least six characters must follow the "cannot write" prefix, so no code ends in an
        // empty reason.
        EXPECT_GT(text.size(), std::string("cannot write out.mdb: ").size() + 5) << text;
    }
}

// Each expected sentence uses Error's values: row 7, table shiti, column type, 99999 against
// -32768 to 32767, 300 characters against 255, and the text for ENOSPC.
TEST(WriteErrorText, NamesWhatTheCodeIsAbout) {
    const struct {
        WriteErrc code;
        const char* text;
    } cases[] = {
        {WriteErrc::OutOfRange,
         "cannot write out.mdb: row 7 of the table shiti: the value 99999 of the column type is "
         "outside -32768 to 32767"},
        {WriteErrc::TextTooLong,
         "cannot write out.mdb: row 7 of the table shiti: the text of the column type has 300 "
         "characters, more than its 255"},
        {WriteErrc::TextStartsWithMark,
         "cannot write out.mdb: row 7 of the table shiti: the text of the column type begins "
         "with an invisible byte order mark (U+FEFF), which an Access file cannot hold at the "
         "start of a text; remove it"},
        {WriteErrc::ColumnNameTaken,
         "cannot write out.mdb: the table shiti has two columns named type"},
        {WriteErrc::CannotWrite, "cannot write out.mdb: No space left on device"},
        {WriteErrc::CannotReplace, "cannot replace out.mdb: No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(mx::test::WriteErrcName(c.code));
        EXPECT_EQ(WriteErrorText(Error(c.code), "out.mdb"), c.text);
    }
}

// A file size limit stands in for a full disk: the writer's failure, the system's reason
// included, comes in the user's language.
TEST(WriteErrorText, FailedBuildInOneLanguageEach) {
    const std::string locpath = ChineseLocaleFolder();
    ASSERT_FALSE(locpath.empty()) << "localedef could not make " << kChineseLocale;
    const TempDir temp;
    WriteFile(temp.path() / "config.csv", ConfigCsv("km1"));
    WriteFile(temp.path() / "shiti.csv", QuestionsCsv(400, 600, 0));
    const std::string output = temp / "limited.mdb";
    for (const bool chinese : {false, true}) {
        const auto language = LanguageScope::ChineseOrC(chinese, locpath);
        // trap '' XFSZ makes the shell, and the tool it starts, ignore SIGXFSZ, so a write past
        // the ulimit -f size fails with EFBIG instead of killing the process; 2>&1 puts the tool's
        // stderr into run.out.
        const mx::test::CommandResult run = mx::test::RunCommand(
            "trap '' XFSZ; ulimit -f 64; " + mx::test::ShellQuote(MOCKEXAM_BANK_TOOL) + " build " +
            mx::test::ShellQuote(temp.path().string()) + " -q -o " + mx::test::ShellQuote(output) +
            " 2>&1");
        // A death by signal fails this, since WIFEXITED is false then.
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 2) << run.out;
        // The message names the requested output path, not a temporary one, and the system's text
        // for EFBIG in each language.
        EXPECT_EQ(run.out,
                  chinese ? "mockexam-bank build: 无法写入“" + output + "”：文件过大\n"
                          : "mockexam-bank build: cannot write " + output + ": File too large\n");
    }
}

}  // namespace
}  // namespace mx::tools::test

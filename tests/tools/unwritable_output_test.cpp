// Whatever the tool prints on stdout, a write that fails (a full disk, a closed pipe) ends in
// one line on stderr and exit status 2, never in cut output with status 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language_scope.h"
#include "support/bank_tool.h"

namespace mx::tools::test {
namespace {

// The expected stderr line in the C locale and in the Chinese locale, without its newline, which
// the test appends.
struct UnwritableCase {
    const char* name;
    std::vector<std::string> args;  // "{bank}" stands for a sound bank
    const char* english;
    const char* chinese;
};

class UnwritableOutput : public ::testing::TestWithParam<UnwritableCase> {};

// Builds one bank, then runs the case with stdout on /dev/full under both languages, and again
// with stdout writable.
TEST_P(UnwritableOutput, OneLineAndStatusTwo) {
    const UnwritableCase& c = GetParam();
    const std::string locpath = ChineseLocaleFolder();
    ASSERT_FALSE(locpath.empty()) << "localedef could not make " << kChineseLocale;
    const TempDir temp;
    WriteFile(temp.path() / "config.csv", ConfigCsv("km4"));
    WriteFile(temp.path() / "shiti.csv", QuestionsCsv(40, 60, 10));
    ASSERT_EQ(RunBankTool({"build", temp.path().string(), "-o", temp / "data.mdb", "-q"}).exit_code,
              0);
    std::vector<std::string> args = c.args;
    // Only the "{bank}" placeholder is replaced; every other argument is passed unchanged.
    for (std::string& arg : args) {
        if (arg == "{bank}")
            arg = temp / "data.mdb";
    }
    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? kChineseLocale : "C");
        // ChineseOrC picks the Chinese locale at locpath or the C locale, following the loop's
        // flag.
        const auto language = LanguageScope::ChineseOrC(chinese, locpath);
        // Every write to /dev/full fails with ENOSPC, which is where the "No space left on device"
        // reason comes from.
        const ToolRun run = RunBankToolWithOutput(args, "/dev/full");
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.err, std::string(chinese ? c.chinese : c.english) + "\n");
        // Where it can be written, the same run succeeds.
        const ToolRun written = RunBankTool(args);
        EXPECT_EQ(written.exit_code, 0) << written.err;
        // Non-empty output shows the failing run did have something to write.
        EXPECT_FALSE(written.out.empty());
    }
}

// Top-level help, export's help and version name only the program, while the export and paper runs
// also name their subcommand.
const UnwritableCase kUnwritable[] = {
    {"Help",
     {"--help"},
     "mockexam-bank: cannot write to stdout: No space left on device",
     "mockexam-bank: 无法写入“stdout”：设备上没有空间"},
    {"CommandHelp",
     {"export", "--help"},
     "mockexam-bank: cannot write to stdout: No space left on device",
     "mockexam-bank: 无法写入“stdout”：设备上没有空间"},
    {"Version",
     {"--version"},
     "mockexam-bank: cannot write to stdout: No space left on device",
     "mockexam-bank: 无法写入“stdout”：设备上没有空间"},
    {"ExportTable",
     {"export", "{bank}", "shiti"},
     "mockexam-bank export: cannot write to stdout: No space left on device",
     "mockexam-bank export: 无法写入“stdout”：设备上没有空间"},
    {"Paper",
     {"paper", "{bank}"},
     "mockexam-bank paper: cannot write to stdout: No space left on device",
     "mockexam-bank paper: 无法写入“stdout”：设备上没有空间"},
};

INSTANTIATE_TEST_SUITE_P(Runs, UnwritableOutput, ::testing::ValuesIn(kUnwritable),
                         [](const ::testing::TestParamInfo<UnwritableCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace mx::tools::test

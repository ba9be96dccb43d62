// The bank tool speaks one language a line: English under LANG=C, Chinese under a zh_CN
// locale, for a file it refuses and a file that is no bank.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "language_scope.h"
#include "tool_test_support.h"

namespace mx::tools::test {
namespace {

struct RefusedFile {
    const char* name;
    const char* file;      // in the test's folder
    const char* contents;  // nullptr: no such file
    const char* english;   // after "mockexam-bank check: ", {file} for the path
    const char* chinese;
};

const RefusedFile kRefusedFiles[] = {
    {"Missing", "missing.mdb", nullptr, "cannot open {file}: no such file",
     "无法打开数据库文件“{file}”：文件不存在"},
    {"Empty", "empty.mdb", "", "cannot open {file}: the file is empty",
     "无法打开数据库文件“{file}”：文件是空的"},
    {"NoAccessFile", "data.mdb",
     "This text is long enough for a header but it is not an Access database at all.",
     "cannot open {file}: not a question bank (not an Access database)",
     "无法打开数据库文件“{file}”：不是有效的题库文件（不是 Access 数据库）"},
};

std::string WithFile(std::string text, const std::string& file) {
    const std::size_t at = text.find("{file}");
    return text.replace(at, 6, file);
}

TEST(ToolLanguage, RefusedFilesInOneLanguageEach) {
    const std::string locpath = ChineseLocaleFolder();
    ASSERT_FALSE(locpath.empty()) << "localedef could not make " << kChineseLocale
                                  << " (scripts/install-deps.sh installs the package locales)";
    const TempDir temp;
    for (const RefusedFile& c : kRefusedFiles) {
        SCOPED_TRACE(c.name);
        const std::string file = temp / c.file;
        if (c.contents != nullptr)
            WriteFile(file, c.contents);
        for (const bool chinese : {false, true}) {
            const LanguageScope language(chinese ? kChineseLocale : "C", chinese ? locpath : "");
            const ToolRun run = RunBankTool({"check", file});
            EXPECT_EQ(run.exit_code, 2);
            EXPECT_EQ(run.err, "mockexam-bank check: " +
                                   WithFile(chinese ? c.chinese : c.english, file) + "\n");
        }
    }
}

// The system's reason comes in the user's language too, so the whole line must.
TEST(ToolLanguage, FailedWriteInOneLanguageEach) {
    const std::string locpath = ChineseLocaleFolder();
    ASSERT_FALSE(locpath.empty()) << "localedef could not make " << kChineseLocale;
    const TempDir temp;
    WriteFile(temp.path() / "config.csv", ConfigCsv("km4"));
    WriteFile(temp.path() / "shiti.csv", QuestionsCsv(40, 60, 0));
    ASSERT_EQ(RunBankTool({"build", temp.path().string(), "-o", temp / "data.mdb", "-q"}).exit_code,
              0);
    for (const bool chinese : {false, true}) {
        const LanguageScope language(chinese ? kChineseLocale : "C", chinese ? locpath : "");
        const ToolRun run =
            RunBankToolWithOutput({"export", temp / "data.mdb", "config"}, "/dev/full");
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.err, chinese ? "mockexam-bank export: 无法写入“stdout”：设备上没有空间\n"
                                   : "mockexam-bank export: cannot write to stdout: No space left "
                                     "on device\n");
    }
}

}  // namespace
}  // namespace mx::tools::test

// The paper query failing on a bank the tool opened: the database layer's error worded
// whole in the user's language, never a Chinese sentence inside an English line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/jet4_writer.h"
#include "language_scope.h"
#include "support/bank_tool.h"
#include "support/write_errc_name.h"

namespace mx::tools::test {
namespace {

// A bank whose type column is text, with a value the paper query cannot compare.
void WriteTextTypeBank(const std::string& path) {
    db::WriteTable config{"config", {{"ksmode", db::WriteType::Text, 10}}, {{std::string("km1")}}};
    db::WriteTable shiti{
        "shiti", {{"id", db::WriteType::Long, 255}, {"type", db::WriteType::Text, 10}}, {}};
    for (int id = 1; id <= 5; ++id)
        shiti.rows.push_back({std::int64_t{id}, std::string(id == 3 ? "x" : "0")});
    db::WriteError error;
    ASSERT_TRUE(db::WriteJet4File(path, {config, shiti}, &error))
        << mx::test::WriteErrcName(error.code);
}

TEST(QueryError, PaperQueryFailureInOneLanguageEach) {
    const std::string locpath = ChineseLocaleFolder();
    ASSERT_FALSE(locpath.empty()) << "localedef could not make " << kChineseLocale;
    const TempDir temp;
    const std::string bank = temp / "data.mdb";
    WriteTextTypeBank(bank);
    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "zh_CN" : "C");
        const auto language = LanguageScope::ChineseOrC(chinese, locpath);
        const ToolRun run = RunBankTool({"paper", bank, "--seeds", "0.1,0.2,0.3"});
        EXPECT_EQ(run.exit_code, 2);
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_FALSE(lines.empty());
        const std::string at = std::to_string(lines[0].find("type=0") + 1);
        EXPECT_EQ(run.err, chinese ? "mockexam-bank paper: 第 " + at +
                                         " 个字符处类型不匹配：列 type 的值不是数字（数据库文件“" +
                                         bank + "”）\n"
                                   : "mockexam-bank paper: the query fails on " + bank +
                                         " at character " + at +
                                         ": a type mismatch: a value of the column type is not a "
                                         "number\n");
    }
}

}  // namespace
}  // namespace mx::tools::test

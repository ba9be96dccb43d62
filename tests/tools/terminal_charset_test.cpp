// Under a locale whose character set is not UTF-8 the bank tool writes in that set: under
// zh_CN.GB18030 every byte it writes, help, messages and a bank's data, is the GB18030 form of
// what it writes under zh_CN.UTF-8.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "language_scope.h"
#include "support/bank_tool.h"
#include "support/test_locale.h"

namespace mx::tools::test {
namespace {

// The locale name that MakeTestLocale builds from the zh_CN sources with the GB18030 set; both
// tests run the tool under it.
constexpr const char* kGb18030Locale = "zh_CN.GB18030";

// Converts UTF-8 text to the named set in one iconv call; when the set cannot be opened or the
// text cannot be converted it returns a bracketed note instead, so the comparison that uses it
// fails and shows why.
std::string Convert(const std::string& utf8, const char* charset) {
    const iconv_t conversion = iconv_open(charset, "UTF-8");
    if (conversion == reinterpret_cast<iconv_t>(-1))
        return "(no conversion to " + std::string(charset) + ")";
    std::string in = utf8;
    // Every input character takes at least one UTF-8 byte and at most four GB18030 bytes, so four
    // output bytes per input byte are enough; the 16 extra keep an empty input from giving an
    // empty buffer.
    std::string out(in.size() * 4 + 16, '\0');
    char* in_at = in.data();
    char* out_at = out.data();
    std::size_t in_left = in.size();
    std::size_t out_left = out.size();
    const std::size_t result = iconv(conversion, &in_at, &in_left, &out_at, &out_left);
    iconv_close(conversion);
    if (result == static_cast<std::size_t>(-1))
        return "(not convertible)";
    // out_left counts the bytes iconv left unwritten, so this trims the buffer to exactly what was
    // converted.
    out.resize(out.size() - out_left);
    return out;
}

// ASCII bytes are the same in UTF-8 and GB18030, so only text holding a byte of 0x80 or above can
// show which set the tool wrote.
bool HasNonAscii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

struct CharsetRun {
    const char* name;
    std::vector<std::string> args;  // "{bank}" stands for a built bank, "{dir}" its folder
    int exit_code;
};

// Makes gtest print a run by its name rather than dumping the struct's bytes.
void PrintTo(const CharsetRun& run, std::ostream* out) {
    *out << run.name;
}

class TerminalCharset : public testing::TestWithParam<CharsetRun> {};

TEST_P(TerminalCharset, WritesTheLocalesCharacterSet) {
    const std::string utf8_locpath = ChineseLocaleFolder();
    // Both locales must exist; without either, the two runs could not differ by character set
    // alone.
    const std::string gb_locpath = mx::test::MakeTestLocale("zh_CN", kGb18030Locale, "GB18030");
    ASSERT_FALSE(utf8_locpath.empty() || gb_locpath.empty())
        << "localedef could not make the Chinese locales (the package locales has their sources)";
    const TempDir temp;
    // The config's title is Chinese, so exporting the config table writes non-ASCII data.
    WriteFile(temp.path() / "csv" / "config.csv", ConfigCsv("km4", "2020-01-01", "消防安全考试"));
    WriteFile(temp.path() / "csv" / "shiti.csv", QuestionsCsv(40, 60, 0));
    const std::string bank = temp / "data.mdb";
    ASSERT_EQ(RunBankTool({"build", temp / "csv", "-o", bank, "-q"}).exit_code, 0);

    std::vector<std::string> args = GetParam().args;
    // "{dir}" is five characters, so substr(5) keeps the rest: "{dir}/missing.mdb" becomes the
    // temp folder followed by "/missing.mdb".
    for (std::string& arg : args) {
        if (arg == "{bank}")
            arg = bank;
        else if (arg.starts_with("{dir}"))
            arg = temp.path().string() + arg.substr(5);
    }
    // The same arguments run twice, each in its own block so one language scope ends before the
    // other begins.
    ToolRun utf8;
    ToolRun gb;
    {
        const LanguageScope language(kChineseLocale, utf8_locpath);
        utf8 = RunBankTool(args);
    }
    {
        const LanguageScope language(kGb18030Locale, gb_locpath);
        gb = RunBankTool(args);
    }
    EXPECT_EQ(utf8.exit_code, GetParam().exit_code) << utf8.err;
    // The character set may change only the bytes written, never the outcome.
    EXPECT_EQ(gb.exit_code, utf8.exit_code);
    // A wholly ASCII run would match itself in both sets and pass without testing anything.
    ASSERT_TRUE(HasNonAscii(utf8.out + utf8.err)) << "the run writes no Chinese to tell sets apart";
    EXPECT_EQ(gb.out, Convert(utf8.out, "GB18030"));
    EXPECT_EQ(gb.err, Convert(utf8.err, "GB18030"));
}

// The name lambda gives each case its ASCII name as the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Runs, TerminalCharset,
    testing::Values(CharsetRun{"Help", {"--help"}, 0},
                    CharsetRun{"CommandHelp", {"build", "--help"}, 0},
                    CharsetRun{"ExportedData", {"export", "{bank}", "config"}, 0},
                    CharsetRun{
                        "PaperQuestions", {"paper", "{bank}", "--seeds", "0.5,0.25,0.125"}, 0},
                    CharsetRun{"Refusal", {"check", "{dir}/missing.mdb"}, 2},
                    CharsetRun{"ParseError", {"paper"}, 2}),
    [](const testing::TestParamInfo<CharsetRun>& row) { return std::string(row.param.name); });

// The converting stream still notices a write that fails.
TEST(TerminalCharsetWrite, FullDiskIsAnError) {
    const std::string gb_locpath = mx::test::MakeTestLocale("zh_CN", kGb18030Locale, "GB18030");
    ASSERT_FALSE(gb_locpath.empty()) << "localedef could not make " << kGb18030Locale;
    const TempDir temp;
    WriteFile(temp.path() / "csv" / "config.csv", ConfigCsv("km4"));
    WriteFile(temp.path() / "csv" / "shiti.csv", QuestionsCsv(40, 60, 0));
    ASSERT_EQ(RunBankTool({"build", temp / "csv", "-o", temp / "data.mdb", "-q"}).exit_code, 0);
    const LanguageScope language(kGb18030Locale, gb_locpath);
    // /dev/full fails every write with "No space left on device", so exporting to it checks that
    // the converting stream passes the failure on.
    const ToolRun run = RunBankToolWithOutput({"export", temp / "data.mdb", "config"}, "/dev/full");
    EXPECT_EQ(run.exit_code, 2);
    // The expected line is itself converted to GB18030, the system's reason included.
    EXPECT_EQ(run.err,
              Convert("mockexam-bank export: 无法写入“stdout”：设备上没有空间\n", "GB18030"));
}

}  // namespace
}  // namespace mx::tools::test

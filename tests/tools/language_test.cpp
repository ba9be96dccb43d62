// The bank tool speaks one language a line: English under LANG=C, Chinese under a zh_CN
// locale, for a file it refuses, a file that is no bank and every kind of message of each
// command.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "language_scope.h"
#include "support/bank_tool.h"

namespace mx::tools::test {
namespace {

// One refused-file case: the text the tool must print for it in each language, with {file}
// standing for the path it was given.
struct RefusedFile {
    const char* name;
    const char* file;      // in the test's folder
    const char* contents;  // nullptr: no such file
    const char* english;   // after "mockexam-bank check: ", {file} for the path
    const char* chinese;
};

// Each case checks a different stage of refusal. The file may be absent, exist but be empty, or
// have bytes enough for a header without being an Access database.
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
    // Only the first "{file}" is replaced; 6 is its length. Every entry of kRefusedFiles holds
    // exactly one.
    const std::size_t at = text.find("{file}");
    return text.replace(at, 6, file);
}

TEST(ToolLanguage, RefusedFilesInOneLanguageEach) {
    // An empty folder means the zh_CN locale could not be built, so no Chinese run could show
    // anything.
    const std::string locpath = ChineseLocaleFolder();
    ASSERT_FALSE(locpath.empty()) << "localedef could not make " << kChineseLocale
                                  << " (scripts/install-deps.sh installs the package locales)";
    const TempDir temp;
    for (const RefusedFile& c : kRefusedFiles) {
        SCOPED_TRACE(c.name);
        const std::string file = temp / c.file;
        // The "Missing" case writes nothing, so the tool meets a path with no file behind it.
        if (c.contents != nullptr)
            WriteFile(file, c.contents);
        // Each language runs against the same file. `language` lives to the end of the iteration,
        // so RunBankTool inside it sees the chosen locale.
        for (const bool chinese : {false, true}) {
            const auto language = LanguageScope::ChineseOrC(chinese, locpath);
            const ToolRun run = RunBankTool({"check", file});
            // Exit status 2 marks a refusal, for each case and each language alike.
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
    // The export needs a bank first; -q keeps the build quiet, so only the failed export is
    // compared.
    WriteFile(temp.path() / "config.csv", ConfigCsv("km4"));
    WriteFile(temp.path() / "shiti.csv", QuestionsCsv(40, 60, 0));
    ASSERT_EQ(RunBankTool({"build", temp.path().string(), "-o", temp / "data.mdb", "-q"}).exit_code,
              0);
    for (const bool chinese : {false, true}) {
        const auto language = LanguageScope::ChineseOrC(chinese, locpath);
        // Writes to /dev/full fail with "no space left on device", so the tool meets a failing
        // stdout after it has opened the bank.
        const ToolRun run =
            RunBankToolWithOutput({"export", temp / "data.mdb", "config"}, "/dev/full");
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.err, chinese ? "mockexam-bank export: 无法写入“stdout”：设备上没有空间\n"
                                   : "mockexam-bank export: cannot write to stdout: No space left "
                                     "on device\n");
    }
}

// Whether `line` holds a CJK character or a full-width form (U+3000..U+9FFF, U+FF00..U+FFEF).
bool HasCjk(std::string_view line) {
    // The scan goes byte by byte. Continuation bytes (10xxxxxx) and two- or four-byte lead bytes
    // fail the lead test, so only three-byte UTF-8 sequences are decoded.
    for (std::size_t at = 0; at < line.size(); ++at) {
        const auto byte = static_cast<unsigned char>(line[at]);
        // A three-byte lead needs two more bytes after it; a sequence cut off at the end of the
        // line is skipped rather than read past the end.
        if ((byte & 0xF0) != 0xE0 || at + 2 >= line.size())
            continue;
        // The 4 low bits of the lead and 6 bits of each next byte give the code point. For
        // example, 题 is E9 A2 98: (0x9<<12)|(0x22<<6)|0x18 = 0x9898, inside the CJK range.
        const std::uint32_t code = ((byte & 0x0Fu) << 12) |
                                   ((static_cast<unsigned char>(line[at + 1]) & 0x3Fu) << 6) |
                                   (static_cast<unsigned char>(line[at + 2]) & 0x3Fu);
        if ((code >= 0x3000 && code <= 0x9FFF) || (code >= 0xFF00 && code <= 0xFFEF))
            return true;
    }
    return false;
}

// Three lower-case English words in a row, outside quotes (which hold the bank's data and
// the user's arguments): an English phrase left in a Chinese line.
bool HasEnglishPhrase(const std::string& line) {
    // Strips an ASCII double-quoted span and a span between the curly quote pair that the Chinese
    // lines use. The lazy `.*?` removes two quoted spans on one line separately, instead of
    // everything between the first and last quote.
    static const std::regex quoted("\"[^\"]*\"|\xE2\x80\x9C.*?\xE2\x80\x9D");
    // Three lower-case words joined by single spaces. They must not touch a letter, digit, '_',
    // '.', '/' or '-', so paths, options like --seeds and words such as true/false never count.
    // For example, "：it is a folder" matches after the '：'.
    static const std::regex phrase("(^|[^A-Za-z0-9_./-])[a-z]+ [a-z]+ [a-z]+($|[^A-Za-z0-9_./-])");
    // Quotes are removed first, so English the user typed or the bank holds never makes a Chinese
    // line fail.
    return std::regex_search(std::regex_replace(line, quoted, ""), phrase);
}

// A run of the tool; "{dir}" in an argument stands for the test's folder.
struct LanguageRun {
    const char* name;
    std::vector<std::string> args;
    int exit_code;
    const char* english;  // in the output under LANG=C: the run says what it is meant to
};

// A bank with a finding of every kind that takes values: an unknown CSV column, answers and
// options wrong for each question type, an id used twice, pictures missing, misnamed and not
// pictures, a type not given, an explainbase that is no web address, too few questions.
void WriteFaultyBankFolder(const std::filesystem::path& folder) {
    WriteFile(folder / "config.csv",
              "ksmode,explaindate,title,explainbase\nkm4,2020-01-01,模拟考试,ftp://tiku\n");
    // Ids 3 appear twice, which is the duplicate-id finding. Nine questions in all give the
    // too-few-questions finding.
    std::vector<QuestionLine> lines = {GoodQuestion(1, 0), GoodQuestion(2, 1), GoodQuestion(3, 2),
                                       GoodQuestion(3, 0), GoodQuestion(5, 1), GoodQuestion(6, 1),
                                       GoodQuestion(7, 0), GoodQuestion(8, 0), GoodQuestion(9, 0)};
    // Answer 3 on a type-0 question is the invalid true/false answer. Emptying item4 of the type-1
    // question and giving the type-2 question answer "31" cover the other two question types.
    lines[0].answer = "3";
    lines[1].item4 = "";
    lines[2].answer = "31";
    // Case.jpg has no file of that exact name, only case.jpg, so the name differs in case alone.
    // text.jpg exists but holds plain text.
    lines[4].picture = "missing.jpg";
    lines[5].picture = "Case.jpg";
    lines[6].picture = "text.jpg";
    lines[7].type = "";
    lines[8].title = "";
    // The header ends in "note", a column no bank knows, giving the unknown-CSV-column finding.
    std::string shiti = "id,type,title,item1,item2,item3,item4,picture,answer,explainid,note\n";
    for (const QuestionLine& line : lines) {
        std::string csv = line.Csv();
        // Inserts the note value before the line's last character, so each row carries one more
        // field to match the extra header column.
        csv.insert(csv.size() - 1, ",x");
        shiti += csv;
    }
    WriteFile(folder / "shiti.csv", shiti);
    // case.jpg starts with a JFIF picture header, so its only fault is the case of the name asked
    // for.
    WriteFile(folder / "picture" / "case.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF");
    WriteFile(folder / "picture" / "text.jpg", "hello");
}

// One run per kind of message from each command: findings, refusals, usage errors, progress and
// help. The english text shows that the run reached the message it is meant to, not some other
// failure.
const LanguageRun kLanguageRuns[] = {
    {"BuildMalformedCsv",
     {"build", "{dir}/malformed", "-o", "{dir}/malformed.mdb"},
     2,
     "malformed CSV"},
    {"BuildWithWarnings",
     {"build", "{dir}/faulty", "-o", "{dir}/faulty/data.mdb"},
     0,
     "13 warnings"},
    {"BuildLargeShowsProgress",
     {"build", "{dir}/large", "-o", "{dir}/large/data.mdb"},
     0,
     "building data.mdb: 100%"},
    {"BuildOverNoBank",
     {"build", "{dir}/faulty", "-o", "{dir}/faulty/config.csv"},
     2,
     "not an Access database"},
    {"BuildIntoNoFolder",
     {"build", "{dir}/faulty", "-o", "{dir}/none/data.mdb"},
     2,
     "does not exist"},
    {"CheckFindings", {"check", "{dir}/faulty/data.mdb"}, 1, "note: shiti id 6:"},
    {"CheckNoBank", {"check", "{dir}/faulty/config.csv"}, 2, "not a question bank"},
    {"ExportUsage", {"export", "{dir}/faulty/data.mdb"}, 2, "name a TABLE"},
    {"ExportNoSuchTable", {"export", "{dir}/faulty/data.mdb", "nosuch"}, 2, "has no table"},
    {"PaperBadSeeds", {"paper", "{dir}/faulty/data.mdb", "--seeds", "1,x"}, 2, "--seeds wants"},
    {"PaperNoProfile", {"paper", "{dir}/noprofile/data.mdb"}, 2, "selects no exam profile"},
    {"CheckBlankBeforeProfile",
     {"check", "{dir}/blankprofile/data.mdb"},
     1,
     "write km1 without the blank before it"},
    {"CheckNoBreakBlanksBeforeProfile",
     {"check", "{dir}/widthprofile/data.mdb"},
     1,
     "write km4 without the 2 no-break blanks (U+00A0) before it"},
    {"CheckBlanksAroundProfile",
     {"check", "{dir}/blanksprofile/data.mdb"},
     1,
     "write km1 without the 2 blanks before it and the tab after it"},
    {"CheckProfileInCapitals",
     {"check", "{dir}/capitalprofile/data.mdb"},
     1,
     "write km4 in lower case"},
    {"NoCommand", {}, 2, "name a command"},
    {"UnknownCommand", {"biuld"}, 2, "did you mean \"build\""},
    {"UnknownOption",
     {"build", "--bogus", "{dir}/faulty", "-o", "{dir}/x.mdb"},
     2,
     "unexpected argument: --bogus"},
    {"ExtraArgument", {"check", "{dir}/faulty/data.mdb", "more"}, 2, "unexpected argument: more"},
    {"RequiredOptionMissing", {"build", "{dir}/faulty"}, 2, "--output is required"},
    {"RequiredArgumentMissing", {"check"}, 2, "FILE is required"},
    {"OptionWithoutValue",
     {"paper", "{dir}/faulty/data.mdb", "--seeds"},
     2,
     "--seeds needs a value"},
    {"Help", {"--help"}, 0, "Subcommands:"},
    {"BuildHelp", {"build", "--help"}, 0, "TEXT REQUIRED"},
    {"ExportHelp", {"export", "--help"}, 0, "Positionals:"},
    {"CheckHelp", {"check", "--help"}, 0, "Options:"},
    {"PaperHelp", {"paper", "--help"}, 0, "Usage:"},
};

// Every line of every run in one language: no Chinese under LANG=C (these runs echo none of
// the bank's Chinese texts), and Chinese in every line under zh_CN, with no English phrase.
TEST(ToolLanguage, EveryMessageInOneLanguage) {
    const std::string locpath = ChineseLocaleFolder();
    ASSERT_FALSE(locpath.empty()) << "localedef could not make " << kChineseLocale;
    const TempDir temp;
    // The second row opens a quote it never closes, so the build stops with exit status 2.
    WriteFile(temp.path() / "malformed" / "config.csv", ConfigCsv("km4"));
    WriteFile(temp.path() / "malformed" / "shiti.csv",
              std::string(kShitiHeader) + GoodQuestion(1, 0).Csv() + "2,0,\"unclosed\n");
    WriteFaultyBankFolder(temp.path() / "faulty");
    WriteFile(temp.path() / "noprofile" / "config.csv", ConfigCsv("km9"));
    WriteFile(temp.path() / "noprofile" / "shiti.csv", QuestionsCsv(1, 1, 1));
    // Each ksmode wraps or spells a known profile oddly. The check runs expect a hint naming
    // exactly what to remove or change.
    const std::pair<const char*, const char*> blank_profiles[] = {
        {"blankprofile", " km1"},
        {"widthprofile", "\xC2\xA0\xC2\xA0km4"},
        {"blanksprofile", "  km1\t"},
        {"capitalprofile", "KM4"}};
    for (const auto& [folder, ksmode] : blank_profiles) {
        WriteFile(temp.path() / folder / "config.csv", ConfigCsv(ksmode));
        WriteFile(temp.path() / folder / "shiti.csv", QuestionsCsv(1, 1, 1));
    }
    // More than the 8 MB from which a log shows progress: a few very long questions.
    WriteFile(temp.path() / "large" / "config.csv", ConfigCsv("km4"));
    QuestionLine long_question = GoodQuestion(1, 0);
    // "题" is three bytes in UTF-8, so each title is about 1.2 MB and the eight rows come to about
    // 9.6 MB, above the 8 MB progress threshold.
    for (int i = 0; i < 400000; ++i)
        long_question.title += "题";
    std::string large = kShitiHeader;
    for (int id = 1; id <= 8; ++id) {
        long_question.id = std::to_string(id);
        large += long_question.Csv();
    }
    WriteFile(temp.path() / "large" / "shiti.csv", large);
    // These banks are built once, in advance, for the check, export and paper runs. The malformed
    // and large folders are built only by the runs themselves.
    for (const char* folder : {"faulty", "noprofile", "blankprofile", "widthprofile",
                               "blanksprofile", "capitalprofile"}) {
        ASSERT_EQ(RunBankTool(
                      {"build", temp / folder, "-o", (temp.path() / folder / "data.mdb").string()})
                      .exit_code,
                  0);
    }
    for (const LanguageRun& c : kLanguageRuns) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args;
        for (std::string arg : c.args) {
            // Only the first "{dir}" of an argument is replaced; no argument in kLanguageRuns
            // holds two.
            if (const std::size_t at = arg.find("{dir}"); at != std::string::npos)
                arg.replace(at, 5, temp.path().string());
            args.push_back(arg);
        }
        for (const bool chinese : {false, true}) {
            SCOPED_TRACE(chinese ? kChineseLocale : "C");
            const auto language = LanguageScope::ChineseOrC(chinese, locpath);
            const ToolRun run = RunBankTool(args);
            EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
            // stdout and stderr are judged together, since every line the tool prints must be in
            // one language whichever stream carries it.
            std::vector<std::string> lines = Lines(run.out);
            for (const std::string& line : Lines(run.err))
                lines.push_back(line);
            // Counts non-empty lines, so a run that printed nothing cannot pass the language
            // checks vacuously.
            std::size_t said = 0;
            for (const std::string& line : lines) {
                if (line.empty())
                    continue;
                ++said;
                if (chinese) {
                    EXPECT_TRUE(HasCjk(line)) << line;
                    EXPECT_FALSE(HasEnglishPhrase(line)) << line;
                } else {
                    EXPECT_FALSE(HasCjk(line)) << line;
                }
            }
            EXPECT_GT(said, 0u);
            // The expected English text is checked only under LANG=C; the Chinese run is judged by
            // the two language checks alone.
            if (!chinese) {
                EXPECT_NE((run.out + run.err).find(c.english), std::string::npos) << run.err;
            }
        }
    }
}

// The checks above must tell the two languages apart.
TEST(ToolLanguage, LanguageChecksTellTheLanguagesApart) {
    struct Line {
        const char* text;
        bool cjk;
        bool english_phrase;
    };
    // Each sample pins down one edge of the checks. A Chinese line may hold English only inside
    // quotes, an English phrase after an unquoted path still counts, full-width letters count as
    // CJK, and a tab-separated row of numbers is neither.
    const Line lines[] = {
        {"shiti id 1: the answer 3 is not valid for a true/false question", false, true},
        {"shiti（id 1）：答案 3 不适用于判断题", true, false},
        {"mockexam-bank build: 无法写入“x.mdb”：it is a folder", true, true},
        {"错误：ksmode \"not a profile at all\"不对应任何考试方案", true, false},
        {"错误：ksmode“not a profile at all”不对应任何考试方案", true, false},
        {"用法: mockexam-bank build [选项] DIR", true, false},
        {"  -o,--output 文本 必填       要写入的题库文件", true, false},
        {"全角（ａ）", true, false},
        {"1\t17\t0\t1", false, false},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        EXPECT_EQ(HasCjk(line.text), line.cjk);
        EXPECT_EQ(HasEnglishPhrase(line.text), line.english_phrase);
    }
}

}  // namespace
}  // namespace mx::tools::test

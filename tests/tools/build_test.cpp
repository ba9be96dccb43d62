// `mockexam-bank build`: what it stores, what it refuses and how it says so.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "core/gbk_conversion.h"
#include "db/jet4_writer.h"
#include "support/bank_tool.h"
#include "support/mdb_export.h"

namespace mx::tools::test {
namespace {

namespace fs = std::filesystem;

// Runs the build command with no -q, so stderr carries the "read as" line for each input file and
// any warnings, which several tests compare whole.
ToolRun Build(const fs::path& dir, const std::string& output) {
    return RunBankTool({"build", dir.string(), "-o", output});
}

// Build, export, build again: the two banks must be the same bytes.
void ExpectRoundTrip(const TempDir& temp, const fs::path& source) {
    // The first bank is built from the given source folder; its bytes become the reference for the
    // rebuilt one.
    const ToolRun first = Build(source, temp / "first.mdb");
    ASSERT_EQ(first.exit_code, 0) << first.err;
    // Export turns the first bank back into CSV files in the folder "exported", which then serves
    // as the source for the second build.
    const ToolRun exported = RunBankTool({"export", temp / "first.mdb", "-o", temp / "exported"});
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    // The second build reads its pictures from the original source's picture folder through
    // --pictures, so both builds see the same picture files.
    const ToolRun second = RunBankTool({"build", temp / "exported", "-o", temp / "second.mdb",
                                        "--pictures", (source / "picture").string()});
    ASSERT_EQ(second.exit_code, 0) << second.err;
    // The banks are compared as raw bytes, so the build must be deterministic: the same rows give
    // the same file each time.
    const std::string a = ReadFile(temp / "first.mdb");
    // Without this check, two empty files would count as a round trip and pass.
    EXPECT_FALSE(a.empty());
    // EXPECT_TRUE on the comparison keeps gtest from printing both binary files in full when they
    // differ.
    EXPECT_TRUE(a == ReadFile(temp / "second.mdb"));
}

TEST(BuildRoundTrip, SampleBank) {
    const TempDir temp;
    // The sample bank in the source tree must survive build, export and build again unchanged.
    ExpectRoundTrip(temp, fs::path(MOCKEXAM_SOURCE_DIR) / "samples" / "bank");
}

TEST(BuildRoundTrip, AwkwardTextsNullsAndTimes) {
    const TempDir temp;
    // A config title holding a comma and doubled quotes checks CSV quoting in the config table,
    // along with a date that has a time part.
    WriteFile(temp.path() / "src" / "config.csv",
              "ksmode,explaindate,title\nkm1,2019-06-30 23:59:58,\"A, \"\"quoted\"\" title\"\n");
    std::string shiti = kShitiHeader;
    // A CRLF inside a quoted field, a leading blank and a trailing blank must all be stored
    // exactly as written.
    shiti += "7,0,\"two\r\nlines\",\" leading blank\",\"trailing blank \",,,,2,-3\n";
    // The item written as four quotes is a single quote character; 2147483647 is the largest value
    // a 32-bit integer holds.
    shiti += "8,1,\"comma, here\",\"\"\"\",甲,乙,丙,,4,2147483647\n";
    shiti += "9,2,,,,,,,,\n";  // every field empty: stored as NULLs
    // -2147483648 and -32768 are the smallest 32-bit and 16-bit integers, one bound for each of
    // the id and type columns.
    shiti += "-2147483648,-32768,x,y,z,w,v,p.gif,-1,0\n";
    WriteFile(temp.path() / "src" / "shiti.csv", shiti);
    ExpectRoundTrip(temp, temp.path() / "src");

    // Exporting a single table writes its CSV to stdout with CRLF line ends; the expected text
    // shows every field coming back as it was typed.
    const ToolRun table = RunBankTool({"export", temp / "first.mdb", "shiti"});
    ASSERT_EQ(table.exit_code, 0) << table.err;
    EXPECT_EQ(table.out,
              "id,type,title,item1,item2,item3,item4,picture,answer,explainid\r\n"
              "7,0,\"two\r\nlines\",\" leading blank\",\"trailing blank \",,,,2,-3\r\n"
              "8,1,\"comma, here\",\"\"\"\",甲,乙,丙,,4,2147483647\r\n"
              "9,2,,,,,,,,\r\n"
              "-2147483648,-32768,x,y,z,w,v,p.gif,-1,0\r\n");
    // The config row keeps its time of day and its quoted title when exported.
    const ToolRun config = RunBankTool({"export", temp / "first.mdb", "config"});
    EXPECT_EQ(
        config.out,
        "ksmode,explaindate,title\r\nkm1,2019-06-30 23:59:58,\"A, \"\"quoted\"\" title\"\r\n");
}

// The same bank typed in three encodings gives the same file.
TEST(BuildEncodings, Utf8WithAndWithoutBomAndGb18030AgreeByte) {
    const TempDir temp;
    // Chinese text in both files means the GB18030 variant differs in bytes from the UTF-8 ones,
    // so agreement is not trivial.
    const std::string config = ConfigCsv("km1", "2020-01-01", "安全常识");
    const std::string shiti = std::string(kShitiHeader) +
                              "1,0,发现火灾应拨打119。,正确,错误,,,,1,0\n"
                              "2,1,“引号”与、顿号,甲,乙,丙,丁,,3,0\n";
    // Utf8ToGbkStrict gives no value when some character cannot be converted; the assertion below
    // then stops the test instead of writing a partial file.
    const std::optional<std::string> gbk_config = Utf8ToGbkStrict(config);
    const std::optional<std::string> gbk_shiti = Utf8ToGbkStrict(shiti);
    ASSERT_TRUE(gbk_config && gbk_shiti);
    const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> variants = {
        {"utf8", {config, shiti}},
        {"bom", {"\xEF\xBB\xBF" + config, "\xEF\xBB\xBF" + shiti}},
        {"gb18030", {*gbk_config, *gbk_shiti}},
    };
    std::string first;
    for (const auto& [name, files] : variants) {
        SCOPED_TRACE(name);
        WriteFile(temp.path() / name / "config.csv", files.first);
        WriteFile(temp.path() / name / "shiti.csv", files.second);
        const ToolRun run = Build(temp.path() / name, temp / (name + ".mdb"));
        ASSERT_EQ(run.exit_code, 0) << run.err;
        // The BOM variant is still reported as UTF-8; only the GB18030 files are reported under
        // that name.
        const std::string encoding = name == "gb18030" ? "GB18030" : "UTF-8";
        // The two "read as" lines must come first, config.csv before shiti.csv, with each file
        // named by its full path.
        EXPECT_TRUE(run.err.starts_with(
            (temp.path() / name / "config.csv").string() + ": read as " + encoding + "\n" +
            (temp.path() / name / "shiti.csv").string() + ": read as " + encoding + "\n"))
            << run.err;
        const std::string bytes = ReadFile(temp / (name + ".mdb"));
        // The first variant's bank sets the reference, so each later encoding is compared with the
        // plain UTF-8 build.
        if (first.empty())
            first = bytes;
        EXPECT_TRUE(bytes == first);
    }
}

// One input the build must refuse, with the exact stderr sentence it must print.
struct BrokenInput {
    const char* name;
    std::string config;
    std::string shiti;
    // The message is relative: the test joins it to the temporary folder, so "shiti.csv:3: ..." is
    // expected as "<temp>/shiti.csv:3: ...".
    std::string message;  // the whole stderr line after "mockexam-bank build: <dir>/"
};

// Appends a bare LF, so test rows use Unix line ends while the tool's exports use CRLF.
std::string Row(const std::string& fields) {
    return fields + "\n";
}

std::vector<BrokenInput> BrokenInputs() {
    const std::string good_config = ConfigCsv("km1");
    const std::string header = kShitiHeader;
    const std::string good_row = Row("1,0,题,正确,错误,,,,1,0");
    // 256 characters is one past the picture column's limit of 255, the smallest name that must be
    // refused.
    const std::string long_picture(256, 'p');
    return {
        {"MissingColumn", good_config, "id,type,title,item1,item2,item3,item4,picture,answer\n",
         "shiti.csv:1: the header has no column explainid (the table shiti needs it)"},
        {"ColumnNamedTwice", good_config,
         "id,type,title,item1,item2,item3,item4,picture,answer,explainid,ID\n",
         "shiti.csv:1: column 11 (ID): the column is named twice in the header"},
        {"EmptyFile", good_config, "",
         "shiti.csv: the file is empty; it needs a header row "
         "naming the columns"},
        {"IdNotANumber", good_config, header + good_row + Row("x7,0,题,正确,错误,,,,1,0"),
         "shiti.csv:3: column 1 (id): \"x7\" is not a whole number"},
        {"AnswerWithFraction", good_config, header + Row("1,0,题,正确,错误,,,,1.5,0"),
         "shiti.csv:2: column 9 (answer): \"1.5\" is not a whole number"},
        {"TypeOutOfRange", good_config, header + Row("1,70000,题,正确,错误,,,,1,0"),
         "shiti.csv:2: column 2 (type): \"70000\" is out of range (-32768 to 32767)"},
        {"IdOutOfRange", good_config, header + Row("2147483648,0,题,正确,错误,,,,1,0"),
         "shiti.csv:2: column 1 (id): \"2147483648\" is out of range (-2147483648 to "
         "2147483647)"},
        {"LineOfTheBadFieldAfterAMultiLineField", good_config,
         header + Row("1,0,\"第一行\n第二行\",正确,错误,,,,abc,0"),
         "shiti.csv:3: column 9 (answer): \"abc\" is not a whole number"},
        {"DateThatDoesNotExist", ConfigCsv("km1", "2021-02-29"), header + good_row,
         "config.csv:2: column 2 (explaindate): \"2021-02-29\" is not a date (write YYYY-MM-DD "
         "or YYYY-MM-DD HH:MM:SS)"},
        {"DateInAnotherForm", ConfigCsv("km1", "2020/01/01"), header + good_row,
         "config.csv:2: column 2 (explaindate): \"2020/01/01\" is not a date (write YYYY-MM-DD "
         "or YYYY-MM-DD HH:MM:SS)"},
        {"KsmodeTooLong", ConfigCsv("km1-and-more"), header + good_row,
         "config.csv:2: column 1 (ksmode): the text is longer than the column's 10 characters"},
        {"PictureNameTooLong", good_config,
         header + Row("1,0,题,正确,错误,,," + long_picture + ",1,0"),
         "shiti.csv:2: column 8 (picture): the text is longer than the column's 255 characters"},
        {"FieldCountDiffers", good_config, header + good_row + Row("2,0,题,正确,错误,,,1,0"),
         "shiti.csv:3: the row has 9 fields, but the header has 10"},
        {"QuoteNotClosed", good_config,
         header + good_row + Row("2,0,\"题,正确,错误,,,,1,0") + good_row,
         "shiti.csv:3: malformed CSV: a quoted field is not closed before the end of the file"},
        {"QuoteInsideUnquotedField", good_config, header + Row("1,0,题\"目,正确,错误,,,,1,0"),
         "shiti.csv:2: malformed CSV: a quote is out of place (a quote inside a field must be "
         "doubled, and a quoted field must end with a quote)"},
        {"NeitherUtf8NorGb18030", good_config, header + good_row + Row("2,0,\x81\x20,a,b,,,,1,0"),
         "shiti.csv:3: the text is neither UTF-8 nor GB18030 (save the file as UTF-8)"},
        {"Utf8AndGb18030Mixed", good_config,
         header + Row("1,0,中文题目,正确,错误,,,,1,0") +
             Row(Utf8ToGbkStrict("2,0,中文题目,正确,错误,,,,1,0").value_or("")),
         "shiti.csv:3: this line is not UTF-8, but line 2 is: the file mixes encodings (save the "
         "whole file as UTF-8)"},
    };
}

// Parameterised over BrokenInputs(), one case for each malformed input.
class BuildRefuses : public testing::TestWithParam<BrokenInput> {};

TEST_P(BuildRefuses, NamesFileLineAndColumnAndWritesNothing) {
    const BrokenInput& input = GetParam();
    const TempDir temp;
    WriteFile(temp.path() / "config.csv", input.config);
    WriteFile(temp.path() / "shiti.csv", input.shiti);
    // An older bank is written to the output first, so the test can show that a refused build
    // leaves that file byte for byte as it was.
    ASSERT_TRUE(db::WriteJet4File(temp / "out.mdb", {db::WriteTable{"older", {{"n"}}, {}}}));
    const std::string older = ReadFile(temp / "out.mdb");
    const ToolRun run = Build(temp.path(), temp / "out.mdb");
    // Exit code 2 marks unusable input, as opposed to the 1 that check uses for warnings.
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, "mockexam-bank build: " + (temp.path() / input.message).string() + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFile(temp.path() / "out.mdb"), older);
    // Three entries means only config.csv, shiti.csv and out.mdb: no temporary file is left behind
    // by the refused write.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildRefuses, testing::ValuesIn(BrokenInputs()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(BuildRefuses, MissingConfigFile) {
    const TempDir temp;
    // Only shiti.csv is written, so the build fails at opening config.csv.
    WriteFile(temp.path() / "shiti.csv", QuestionsCsv(1, 0, 0));
    const ToolRun run = Build(temp.path(), temp / "out.mdb");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, "mockexam-bank build: " + (temp / "config.csv") + ": cannot be opened\n");
    // No output file appears when an input cannot be opened.
    EXPECT_FALSE(fs::exists(temp / "out.mdb"));
}

// A bank may be mid-edit: wrong questions are kept exactly as typed and reported.
TEST(BuildWarns, StoresWrongQuestionsAsWritten) {
    const TempDir temp;
    WriteFile(temp.path() / "config.csv", ConfigCsv("km9"));
    std::string shiti = QuestionsCsv(1, 1, 0);
    shiti += Row("3,2,多选,甲,乙,丙,丁,,431,0");
    shiti += Row("3,1,重号,甲,乙,丙,丁,,2,0");
    WriteFile(temp.path() / "shiti.csv", shiti);
    // Warnings do not stop the build: it still exits 0 and writes the bank.
    const ToolRun run = Build(temp.path(), temp / "out.mdb");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> lines = Lines(run.err);
    // Five lines: the two encoding lines followed by exactly three warnings.
    ASSERT_EQ(lines.size(), 5u) << run.err;
    lines.erase(lines.begin(), lines.begin() + 2);  // the encodings
    EXPECT_EQ(lines[0],
              "warning: config row 1: ksmode \"km9\" selects no exam profile; fix: write km1 (100 "
              "questions in 45 minutes) or km4 (50 questions in 30 minutes), in lower case");
    EXPECT_EQ(lines[1],
              "warning: shiti id 3: the answer 431 is not valid for a multiple-choice question "
              "(its digits must be strictly ascending); fix: write 134");
    EXPECT_EQ(lines[2],
              "warning: shiti id 3 (row 4): the id 3 is also used by row 3; fix: give one of them "
              "an id no other question has");
    // The summary counts both questions with id 3, so the duplicate is stored as well and nothing
    // is dropped.
    EXPECT_EQ(run.out, temp / "out.mdb" +
                           ": 4 questions (1 true/false, 2 single-choice, 1 multiple-choice), 3 "
                           "warnings\n");

    const ToolRun shiti_out = RunBankTool({"export", temp / "out.mdb", "shiti"});
    // The answer is stored as 431, as typed, and not reordered into the suggested 134.
    EXPECT_NE(shiti_out.out.find("3,2,多选,甲,乙,丙,丁,,431,0\r\n"), std::string::npos);
    const ToolRun config_out = RunBankTool({"export", temp / "out.mdb", "config"});
    // The unknown ksmode km9 is kept in the config table exactly as written.
    EXPECT_NE(config_out.out.find("km9,2020-01-01,"), std::string::npos);
}

TEST(BuildWarns, LeavesOutUnknownColumnsAndIsQuietWhenAsked) {
    const TempDir temp;
    WriteFile(temp.path() / "config.csv", "ksmode,explaindate,title,remark\nkm1,,t,x\n");
    WriteFile(temp.path() / "shiti.csv", QuestionsCsv(40, 60, 0));
    ToolRun run = Build(temp.path(), temp / "out.mdb");
    // An unknown config column produces a warning, not an error, so the build still succeeds.
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, temp / "config.csv" + ": read as UTF-8\n" + temp / "shiti.csv" +
                           ": read as UTF-8\n"
                           "warning: config.csv:1: column 4 (remark) is not a column of the table "
                           "config and is left out\n");
    const ToolRun config_out = RunBankTool({"export", temp / "out.mdb", "config"});
    // The exported config shows only the table's own three columns; remark was left out of the
    // bank.
    EXPECT_EQ(config_out.out, "ksmode,explaindate,title\r\nkm1,,t\r\n");

    // --quiet silences everything here: the encoding lines, the warning and the summary on stdout.
    run = RunBankTool({"build", temp.path().string(), "-o", temp / "quiet.mdb", "--quiet"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
}

// config.explainbase is optional: written when the file names it (in any place), left out of
// the table when not, and a base that is no web address gets a warning.
TEST(BuildOptionalColumn, ExplainBaseStoredWhenGiven) {
    // Each case gives the config text, the expected export and the expected warning text, empty
    // when there should be none.
    const struct {
        const char* name;
        std::string config_csv;
        std::string exported;
        std::string warning;
    } cases[] = {
        {"absent", "ksmode,explaindate,title\nkm1,,t\n", "ksmode,explaindate,title\r\nkm1,,t\r\n",
         ""},
        {"first", "explainbase,ksmode,explaindate,title\nhttps://tiku.example.org,km1,,t\n",
         "ksmode,explaindate,title,explainbase\r\nkm1,,t,https://tiku.example.org\r\n", ""},
        {"empty", "ksmode,explaindate,title,ExplainBase\nkm1,,t,\n",
         "ksmode,explaindate,title,explainbase\r\nkm1,,t,\r\n", ""},
        {"not_web", "ksmode,explaindate,title,explainbase\nkm1,,t,tiku.example.org\n",
         "ksmode,explaindate,title,explainbase\r\nkm1,,t,tiku.example.org\r\n",
         "warning: config row 1: explainbase \"tiku.example.org\" is not an http or https "
         "address, and the desktop would open its links as a file, a program or a share on this "
         "computer; the program refuses it and opens its own explanation site instead; fix: "
         "write the address of the site with the pages, such as https://tiku.example.org (the "
         "program adds /tiku/<explainid>.html)\n"},
    };
    // Each case gets its own temporary folder, so one case's bank cannot affect the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir temp;
        WriteFile(temp.path() / "config.csv", c.config_csv);
        WriteFile(temp.path() / "shiti.csv", QuestionsCsv(40, 60, 0));
        const ToolRun run = Build(temp.path(), temp / "out.mdb");
        ASSERT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.err, temp / "config.csv" + ": read as UTF-8\n" + temp / "shiti.csv" +
                               ": read as UTF-8\n" + c.warning);
        EXPECT_EQ(RunBankTool({"export", temp / "out.mdb", "config"}).out, c.exported);
        // check exits 1 on a bank that has warnings and 0 on one without, so only the not_web case
        // gives 1.
        EXPECT_EQ(RunBankTool({"check", temp / "out.mdb"}).exit_code, c.warning.empty() ? 0 : 1);
    }
}

TEST(BuildOptions, SharedQuestionsWithAnotherConfig) {
    const TempDir temp;
    WriteFile(temp.path() / "km4" / "config.csv", ConfigCsv("km4"));
    WriteFile(temp.path() / "questions.csv", QuestionsCsv(20, 25, 5));
    // --shiti takes the questions from a file outside the config's folder, and the build reports
    // that file's path in place of a shiti.csv.
    const ToolRun run = RunBankTool(
        {"build", temp / "km4", "--shiti", temp / "questions.csv", "-o", temp / "km4.mdb"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, (temp.path() / "km4" / "config.csv").string() + ": read as UTF-8\n" +
                           temp / "questions.csv" + ": read as UTF-8\n");
    // The bank built from the shared questions passes check.
    EXPECT_EQ(RunBankTool({"check", temp / "km4.mdb"}).exit_code, 0);
}

// Only a bank is replaced without asking: -o DIR/shiti.csv must not eat the questions.
TEST(BuildOutput, ReplacesABankButNoOtherFileUnlessForced) {
    const TempDir temp;
    WriteFile(temp.path() / "config.csv", ConfigCsv("km1"));
    WriteFile(temp.path() / "shiti.csv", QuestionsCsv(40, 60, 0));
    const std::string questions = ReadFile(temp / "shiti.csv");
    const std::string refused = "mockexam-bank build: cannot write " + temp / "shiti.csv" +
                                ": it exists and is not an Access database (give --force to "
                                "replace it)";
    // Writing over shiti.csv is refused with exit 2, because the file is not an Access database,
    // and its content stays untouched.
    ToolRun run = RunBankTool({"build", temp.path().string(), "-o", temp / "shiti.csv", "-q"});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, refused + "\n");
    EXPECT_EQ(ReadFile(temp / "shiti.csv"), questions);

    WriteFile(temp.path() / "empty.mdb", "");
    // An empty file with the .mdb extension is refused too, so the extension alone does not make a
    // file count as a bank.
    run = RunBankTool({"build", temp.path().string(), "-o", temp / "empty.mdb", "-q"});
    EXPECT_EQ(run.exit_code, 2) << run.err;

    run = RunBankTool({"build", temp.path().string(), "-o", temp / "data.mdb", "-q"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // Building onto a bank that already exists replaces it without needing --force.
    run = RunBankTool({"build", temp.path().string(), "-o", temp / "data.mdb", "-q"});
    EXPECT_EQ(run.exit_code, 0) << run.err;  // a bank is rebuilt in place

    WriteFile(temp.path() / "notes.txt", "notes");
    run = RunBankTool({"build", temp.path().string(), "-o", temp / "notes.txt", "-q", "--force"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // --force lets the build overwrite any file; the same sources give the same bytes as data.mdb.
    EXPECT_EQ(ReadFile(temp / "notes.txt"), ReadFile(temp / "data.mdb"));

    const std::vector<std::pair<std::string, std::string>> places = {
        {(temp.path() / "missing" / "data.mdb").string(),
         "the folder " + temp / "missing" + " does not exist"},
        {temp.path().string(), "it is a folder"},
    };
    // --force does not help with a missing parent folder or an output that is itself a folder:
    // both are still refused with exit 2.
    for (const auto& [output, why] : places) {
        run = RunBankTool({"build", temp.path().string(), "-o", output, "-q", "--force"});
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.err, "mockexam-bank build: cannot write " + output + ": " + why + "\n");
    }
}

// A bank that cannot be written whole is not written at all, and a summary that cannot be
// printed is an error too.
TEST(BuildOutput, WriteErrorsAreErrors) {
    const TempDir temp;
    WriteFile(temp.path() / "config.csv", ConfigCsv("km1"));
    // Many questions make the bank large enough to pass the file size limit set below.
    WriteFile(temp.path() / "shiti.csv", QuestionsCsv(400, 600, 0));
    // stdout goes to /dev/full, so printing the summary fails with ENOSPC and must turn the run
    // into exit 2.
    const ToolRun full = RunBankToolWithOutput(
        {"build", temp.path().string(), "-o", temp / "data.mdb"}, "/dev/full");
    EXPECT_EQ(full.exit_code, 2);
    EXPECT_NE(full.err.find("mockexam-bank build: cannot write to stdout: No space left on device"),
              std::string::npos)
        << full.err;

    // A file size limit stands in for a full disk: writes past it fail with EFBIG.
    const mx::test::CommandResult limited = mx::test::RunCommand(
        "trap '' XFSZ; ulimit -f 64; " + mx::test::ShellQuote(MOCKEXAM_BANK_TOOL) + " build " +
        mx::test::ShellQuote(temp.path().string()) + " -q -o " +
        mx::test::ShellQuote(temp / "limited.mdb") + " 2>&1");
    EXPECT_TRUE(WIFEXITED(limited.status) && WEXITSTATUS(limited.status) == 2) << limited.out;
    // One sentence about the file the user named, not about the writer's temporary file.
    EXPECT_EQ(limited.out,
              "mockexam-bank build: cannot write " + temp / "limited.mdb" + ": File too large\n");
    // Nothing whose name starts with "limited" may remain: neither a partial bank nor the writer's
    // temporary file.
    for (const auto& entry : fs::directory_iterator(temp.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("limited")) << entry.path();
}

// Each command given --help must exit 0 and print a usage text on stdout.
TEST(CommandLine, HelpOnEveryCommand) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"},
                                               {"build", "--help"},
                                               {"export", "--help"},
                                               {"check", "--help"},
                                               {"paper", "--help"}}) {
        // The trace shows the first and last argument, so the top-level case reads "--help
        // --help".
        SCOPED_TRACE(args.front() + " " + args.back());
        const ToolRun run = RunBankTool(args);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_NE(run.out.find("Usage"), std::string::npos) << run.out;
    }
}

TEST(CommandLine, UnknownCommandNamesTheClosest) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"chek", "check"}, {"exprot", "export"}, {"biuld", "build"}, {"paper2", "paper"}};
    // Each typo is a letter swap or an extra character, and the closest known command must be the
    // one suggested.
    for (const auto& [typed, closest] : cases) {
        const ToolRun run = RunBankTool({typed, "x.mdb"});
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.err, "mockexam-bank: unknown command \"" + typed + "\"; did you mean \"" +
                               closest + "\"? (see --help)\n");
    }
}

TEST(CommandLine, VersionIsTheProjectsVersion) {
    const ToolRun run = RunBankTool({"--version"});
    EXPECT_EQ(run.exit_code, 0);
    // MOCKEXAM_VERSION is a string literal joined at compile time, so the line must match the
    // project's version exactly.
    EXPECT_EQ(run.out, "mockexam-bank " MOCKEXAM_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

TEST(CommandLine, MistakesAreUnusableInputWithOneLine) {
    // The argument lists cover: no arguments, an unknown command, build without -o, export with
    // neither a table nor -o, and paper with no bank.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"frobnicate"}, {"build", "dir"}, {"export", "x.mdb"}, {"paper"}}) {
        const ToolRun run = RunBankTool(args);
        EXPECT_EQ(run.exit_code, 2);
        // Each mistake must be reported in a single line of stderr, with exit code 2.
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    }
}

}  // namespace
}  // namespace mx::tools::test

// `mockexam-bank check`: every rule finds its planted problem exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "bank_schema.h"
#include "core/picture_limits.h"
#include "db/jet4_writer.h"
#include "language_scope.h"
#include "support/bank_tool.h"
#include "support/mdb_export.h"
#include "support/write_errc_name.h"

namespace mx::tools::test {
namespace {

namespace fs = std::filesystem;
using db::WriteValue;

// kJpeg needs only the leading bytes the check's format test reads. Its length of 8 is given
// explicitly, as kGif's is below.
constexpr std::string_view kJpeg("\xFF\xD8\xFF\xE0jpeg", 8);
// kGif holds zero bytes. Without the explicit 10, the view would end at the first zero and the
// written file would be cut short.
constexpr std::string_view kGif("GIF89a\x01\x00\x01\x00", 10);  // 1 x 1 pixel

// A sound km1 bank with a few questions to spare of each type, so that spoiling one
// question does not also make a type too short. Ids are row numbers + 1.
struct Bank {
    // The row pushed in the constructor is in column order: ksmode, explaindate, title,
    // explainbase. After explainbase is dropped, ksmode stays at index 0 and title at index 2,
    // which ksmode() and ConfigTitleNotGbk write to directly.
    db::WriteTable config{"config", ConfigColumns(), {}};
    // Holds one row per question. Cell finds columns by name, so the tests need not know the order
    // QuestionColumns gives.
    db::WriteTable shiti{"shiti", QuestionColumns(), {}};
    // Names on disk use /. The bank's row 1 refers to the second picture with a backslash, so
    // check has to map the separator to find it.
    std::vector<std::pair<std::string, std::string>> pictures = {{"a.jpg", std::string(kJpeg)},
                                                                 {"sub/b.gif", std::string(kGif)}};
    // Pictures made this many bytes long after they are written: the rest is zeros, which
    // the file system keeps without writing them.
    std::vector<std::pair<std::string, std::uintmax_t>> stretched;

    // Builds the baseline every planted case spoils: one config row and 107 questions, with
    // pictures on rows 0 and 1 only.
    Bank() {
        // The empty WriteValue fills the explainbase slot only so the row has as many values as
        // there are columns, until DropColumn removes both together.
        config.rows.push_back({std::string("km1"), 43831.0, std::string("模拟考试"), WriteValue{}});
        DropColumn(config, "explainbase");  // optional: most banks have none
        // There are 107 questions: rows 0–41 are true/false (42), rows 42–103 single choice (62)
        // and rows 104–106 multiple choice (3). km1 draws 40 true/false, so 2 are spare.
        // TooFewTrueFalse removes 3 to reach 39, and km4's draw of 5 multiple-choice questions
        // exceeds the 3 here.
        for (int i = 0; i < 107; ++i) {
            const std::int64_t type = i < 42 ? 0 : i < 104 ? 1 : 2;
            // Each type gets a valid answer: 2 for true/false, 4 for single choice, and 124 for
            // multiple choice, whose digits are strictly ascending and within 1 to 4.
            const std::int64_t answer = type == 0 ? 2 : type == 1 ? 4 : 124;
            // Values follow the order id, type, title, item1 to item4, picture, answer, explainid.
            // True/false rows leave item3 and item4 null, since only two options are shown for
            // them. Picture starts null and explainid is 0.
            shiti.rows.push_back({std::int64_t{i + 1}, type, "题目" + std::to_string(i + 1),
                                  std::string("甲"), std::string("乙"),
                                  type == 0 ? WriteValue{} : std::string("丙"),
                                  type == 0 ? WriteValue{} : std::string("丁"), WriteValue{},
                                  answer, std::int64_t{0}});
        }
        // Only rows 0 and 1 (ids 1 and 2) name pictures: one at the top of the folder and one in a
        // subfolder.
        Cell(0, "picture") = std::string("a.jpg");
        Cell(1, "picture") = std::string("sub\\b.gif");
    }

    // Searches by exact name. An unknown column throws instead of returning an index past the end,
    // so a misspelt column stops the test at once.
    static std::size_t Index(const db::WriteTable& table, const std::string& column) {
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            if (table.columns[c].name == column)
                return c;
        }
        throw std::runtime_error("no column " + column);
    }
    // Returns a reference into shiti, so assigning through it changes the row that Write later
    // stores. The row index is zero-based, while check reports ids, which are row + 1.
    WriteValue& Cell(std::size_t row, const std::string& column) {
        return shiti.rows[row][Index(shiti, column)];
    }
    // Removes the column and the same position from every row, so each row stays as long as the
    // column list. Erasing only the column would shift every later value into the wrong column.
    static void DropColumn(db::WriteTable& table, const std::string& column) {
        const std::size_t c = Index(table, column);
        table.columns.erase(table.columns.begin() + static_cast<std::ptrdiff_t>(c));
        for (auto& row : table.rows)
            row.erase(row.begin() + static_cast<std::ptrdiff_t>(c));
    }
    // Changes a column's declared type and passes every value in it through convert, so the stored
    // values match the new type.
    static void Retype(db::WriteTable& table, const std::string& column, db::WriteType type,
                       const std::function<WriteValue(const WriteValue&)>& convert) {
        const std::size_t c = Index(table, column);
        table.columns[c].type = type;
        // The width is set to 255 for every retyped column, Double included.
        table.columns[c].text_chars = 255;
        for (auto& row : table.rows)
            row[c] = convert(row[c]);
    }

    // Writes data.mdb and picture/ into `dir`.
    void Write(const fs::path& dir, bool with_config = true, bool with_shiti = true) const {
        // Write stores copies of the tables, so the Bank itself is left unchanged. Leaving a table
        // out is how the missing-table cases are made.
        std::vector<db::WriteTable> tables;
        if (with_config)
            tables.push_back(config);
        if (with_shiti)
            tables.push_back(shiti);
        db::WriteError error;
        // ASSERT_TRUE in a void method returns only from Write on failure. The test is already
        // marked failed with the error's name, even though the caller goes on to run check.
        ASSERT_TRUE(db::WriteJet4File((dir / "data.mdb").string(), tables, &error))
            << mx::test::WriteErrcName(error.code);
        // Pictures go into the picture folder next to data.mdb, which is where check looks when no
        // --pictures is given.
        for (const auto& [name, bytes] : pictures)
            WriteFile(dir / "picture" / name, bytes);
        // Stretching comes after every picture is written, because resize_file needs the file to
        // exist. This lets the size limit be tested without a 32 MiB string in pictures.
        for (const auto& [name, size] : stretched)
            fs::resize_file(dir / "picture" / name, size);
    }
};

// Runs check on dir's data.mdb with no --pictures, so the picture folder beside the file is used.
ToolRun Check(const fs::path& dir) {
    return RunBankTool({"check", (dir / "data.mdb").string()});
}

// The unspoilt Bank must give no finding and no note: exit 0 and empty output on both streams.
// Every planted case relies on this baseline.
TEST(CheckBank, SoundBankHasNothingToSay) {
    const TempDir temp;
    Bank().Write(temp.path());
    const ToolRun run = Check(temp.path());
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

// Both sample configurations are built from the same shiti.csv and checked against the sample
// pictures. A failed build stops only that configuration and shows build's stderr.
TEST(CheckBank, SampleBanksPass) {
    const fs::path samples = fs::path(MOCKEXAM_SOURCE_DIR) / "samples";
    for (const char* config : {"bank", "bank-km4"}) {
        SCOPED_TRACE(config);
        const TempDir temp;
        const ToolRun built =
            RunBankTool({"build", (samples / config).string(), "--shiti",
                         (samples / "bank" / "shiti.csv").string(), "-o", temp / "data.mdb"});
        ASSERT_EQ(built.exit_code, 0) << built.err;
        const ToolRun run = RunBankTool(
            {"check", temp / "data.mdb", "--pictures", (samples / "bank" / "picture").string()});
        // stdout is shown on failure because that is where check prints findings.
        EXPECT_EQ(run.exit_code, 0) << run.out;
        EXPECT_EQ(run.out, "");
    }
}

// The sample banks ship no explanation pages, so no question of theirs may offer one unless
// the bank names a site of its own.
TEST(CheckBank, SampleBanksOfferNoExplanationThatLeadsNowhere) {
    const fs::path samples = fs::path(MOCKEXAM_SOURCE_DIR) / "samples";
    for (const char* config : {"bank", "bank-km4"}) {
        SCOPED_TRACE(config);
        const TempDir temp;
        // -q keeps build quiet. Only its exit code matters here.
        ASSERT_EQ(
            RunBankTool({"build", (samples / config).string(), "--shiti",
                         (samples / "bank" / "shiti.csv").string(), "-o", temp / "data.mdb", "-q"})
                .exit_code,
            0);
        // export prints a table as CSV with a header row. config has one row, so two rows in all
        // are expected.
        const auto settings =
            mx::test::ParseCsv(RunBankTool({"export", temp / "data.mdb", "config"}).out);
        ASSERT_EQ(settings.size(), 2u);
        bool own_site = false;
        // A non-empty explainbase value means the bank names its own site. In that case the
        // explainid rule below does not apply, and the configuration is skipped.
        for (std::size_t c = 0; c < settings[0].size(); ++c) {
            if (settings[0][c].text == "explainbase" && !settings[1][c].text.empty())
                own_site = true;
        }
        if (own_site)
            continue;
        const auto rows =
            mx::test::ParseCsv(RunBankTool({"export", temp / "data.mdb", "shiti"}).out);
        ASSERT_GT(rows.size(), 1u);
        const auto& header = rows[0];
        // find_if yields end() when no header cell is explainid. Then column equals header.size(),
        // and the ASSERT_LT below stops this configuration.
        const auto column = static_cast<std::size_t>(
            std::find_if(header.begin(), header.end(),
                         [](const mx::test::CsvCell& cell) { return cell.text == "explainid"; }) -
            header.begin());
        ASSERT_LT(column, header.size());
        // Row 0 is the header. Every data row must carry explainid 0.
        for (std::size_t r = 1; r < rows.size(); ++r)
            EXPECT_EQ(rows[r][column].text, "0") << "row " << r;
    }
}

// A file that is not a database and a path that does not exist are treated alike: exit 2, nothing
// on stdout, and one stderr line naming the file as given.
TEST(CheckBank, UnreadableFileIsUnusableInput) {
    const TempDir temp;
    WriteFile(temp.path() / "data.mdb", "not an Access file at all");
    for (const std::string& file : {temp / "data.mdb", temp / "missing.mdb"}) {
        const ToolRun run = RunBankTool({"check", file});
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_TRUE(run.err.starts_with("mockexam-bank check: cannot open " + file)) << run.err;
    }
}

// One case of the parameterised test: how to spoil the sound Bank, and what check must then print
// and return.
struct PlantedProblem {
    const char* name;
    std::function<void(Bank&)> plant;
    std::string line;  // the one line check prints; "" for none
    // Findings exit 1. Cases that only print a note, or print nothing, set 0.
    int exit_code = 1;
    // When false, the table is left out of data.mdb altogether, which produces the missing-table
    // findings.
    bool with_config = true;
    bool with_shiti = true;
};

// Builds the case list. Small factories make the plant functions and the long expected messages
// that several cases share.
std::vector<PlantedProblem> PlantedProblems() {
    // The returned lambda keeps column as a pointer. Every call passes a string literal, which
    // lives for the whole run, so the pointer remains valid when the test later calls plant.
    const auto set = [](std::size_t row, const char* column, WriteValue value) {
        return [row, column, value](Bank& bank) { bank.Cell(row, column) = value; };
    };
    const auto nothing = [](Bank&) {};
    // Adds explainbase back at the end of config, holding the given value. The constructor removed
    // the column, so each case decides whether it exists and what it holds.
    const auto explainbase = [](WriteValue value) {
        return [value](Bank& bank) {
            bank.config.columns.push_back({"explainbase", db::WriteType::Text, 255});
            bank.config.rows[0].push_back(value);
        };
    };
    // The fix text shared by the type-out-of-range and type-empty findings.
    const std::string any_type = "write 0 (true/false), 1 (single choice) or 2 (multiple choice)";
    // Builds the refusal for an explainbase that is not a web address. shown is the value as check
    // prints it, with control characters escaped.
    const auto refused_base = [](const std::string& shown) {
        return "config row 1: explainbase \"" + shown +
               "\" is not an http or https address, and the desktop would open its links as a "
               "file, a program or a share on this computer; the program refuses it and opens its "
               "own explanation site instead; fix: write the address of the site with the pages, "
               "such as https://tiku.example.org (the program adds /tiku/<explainid>.html)";
    };
    // Overwrites column 0 of config's only row, which is ksmode.
    const auto ksmode = [](std::string value) {
        return [value](Bank& bank) { bank.config.rows[0][0] = value; };
    };
    // The shown value keeps blanks as written but escapes tabs and other control characters, as
    // the tab cases show. The fix is check's hint: the known profile with the blanks or case
    // named, or both profiles when none is near.
    const auto unknown_ksmode = [](const std::string& shown, const std::string& fix) {
        return "config row 1: ksmode \"" + shown + "\" selects no exam profile; fix: " + fix;
    };
    // In the cases below, row 5 is id 6 (true/false), row 50 is id 51 (single choice) and row 105
    // is id 106 (multiple choice). Entries ending in 0 expect a note or silence and exit 0. For
    // IdDuplicate, row 50 takes id 7, which zero-based row 6, shown as row 7, already holds.
    // TooFewTrueFalse erases rows 0 to 2, including both picture rows, yet expects one line, so
    // pictures left on disk unused are not reported.
    return {
        {"MissingConfigTable", nothing,
         "config: the table config is missing; fix: add a table config with the columns ksmode, "
         "explaindate and title, and one row",
         1, false, true},
        {"MissingQuestionTable", nothing,
         "shiti: the table shiti is missing; fix: add a table shiti with the columns id, type, "
         "title, item1 to item4, picture, answer and explainid",
         1, true, false},
        {"MissingConfigColumn", [](Bank& b) { Bank::DropColumn(b.config, "title"); },
         "config: the column title is missing; fix: add the column title to the table config"},
        {"MissingQuestionColumn", [](Bank& b) { Bank::DropColumn(b.shiti, "explainid"); },
         "shiti: the column explainid is missing; fix: add the column explainid to the table "
         "shiti"},
        {"ConfigWithoutRow", [](Bank& b) { b.config.rows.clear(); },
         "config: the table has no row; fix: add one row with ksmode, explaindate and title"},
        {"ConfigWithTwoRows", [](Bank& b) { b.config.rows.push_back(b.config.rows.front()); },
         "note: config: the table has 2 rows; the program reads only the first; fix: delete the "
         "other rows",
         0},
        {"UnknownKsmode", ksmode("km9"),
         unknown_ksmode("km9",
                        "write km1 (100 questions in 45 minutes) or km4 (50 questions in "
                        "30 minutes), in lower case")},
        {"KsmodeUpperCase", ksmode("KM1"), unknown_ksmode("KM1", "write km1 in lower case")},
        {"KsmodeBlankBefore", ksmode(" km1"),
         unknown_ksmode(" km1", "write km1 without the blank before it")},
        {"KsmodeBlanksAfter", ksmode("km4   "),
         unknown_ksmode("km4   ", "write km4 without the 3 blanks after it")},
        {"KsmodeFullWidthBlankAfter", ksmode("km4\xE3\x80\x80"),
         unknown_ksmode("km4\xE3\x80\x80",
                        "write km4 without the full-width blank (U+3000) after it")},
        {"KsmodeBlanksAroundUpperCase", ksmode("\xE3\x80\x80Km1\t "),
         unknown_ksmode("\xE3\x80\x80Km1\\u0009 ",
                        "write km1 without the full-width blank (U+3000) before it and the 2 "
                        "blank characters after it")},
        {"KsmodeTabBefore", ksmode("\tkm1"),
         unknown_ksmode("\\u0009km1", "write km1 without the tab before it")},
        {"KsmodeBlankInside", ksmode("km 1"),
         unknown_ksmode("km 1",
                        "write km1 (100 questions in 45 minutes) or km4 (50 questions in "
                        "30 minutes), in lower case")},
        {"KsmodeOnlyBlanks", ksmode("  "),
         unknown_ksmode("  ",
                        "write km1 (100 questions in 45 minutes) or km4 (50 questions in "
                        "30 minutes), in lower case")},
        {"ExplainDateNotADate",
         [](Bank& b) {
             // Turns explaindate into a Text column holding a date-like string. Check reports the
             // column's type and does not read the text as a date.
             Bank::Retype(b.config, "explaindate", db::WriteType::Text,
                          [](const WriteValue&) { return std::string("2020-01-01"); });
         },
         "config: the column explaindate is Text, which the program does not read as a date; "
         "fix: make explaindate a Date/Time column"},
        {"ExplainBaseWeb", explainbase(std::string("https://tiku.school.example/pages")), "", 0},
        {"ExplainBaseEmpty", explainbase(std::string("")), "", 0},
        {"ExplainBaseNull", explainbase(WriteValue{}), "", 0},
        {"ExplainBaseUpperCase", explainbase(std::string("HTTPS://TIKU.SCHOOL.EXAMPLE")), "", 0},
        {"ExplainBaseWithoutScheme", explainbase(std::string("tiku.school.example")),
         refused_base("tiku.school.example")},
        {"ExplainBaseFolder", explainbase(std::string("C:\\tiku")), refused_base("C:\\tiku")},
        {"ExplainBaseShell", explainbase(std::string("file:///bin/sh#")),
         refused_base("file:///bin/sh#")},
        {"ExplainBaseScript", explainbase(std::string("javascript:alert(1)//")),
         refused_base("javascript:alert(1)//")},
        {"ExplainBaseShare", explainbase(std::string("smb://host/share")),
         refused_base("smb://host/share")},
        {"ExplainBaseDesktopFile", explainbase(std::string("picture/run.desktop#")),
         refused_base("picture/run.desktop#")},
        {"ExplainBaseNoHost", explainbase(std::string("http:")), refused_base("http:")},
        {"ExplainBaseBlankInFront", explainbase(std::string(" https://tiku.school.example")),
         refused_base(" https://tiku.school.example")},
        // The bank's text reaches the terminal with its control characters escaped: raw, they
        // would turn the line around, colour it, ring or end it.
        {"ExplainBaseControlCharacters",
         explainbase(std::string("https://tiku.example/\xE2\x80\xAE\x1B[31m\x07\r\n\x7F\xC2\x9B"
                                 "\xE2\x81\xA6\xE2\x80\x8F\xD8\x9C\xE2\x80\xA8")),
         refused_base("https://tiku.example/\\u202E\\u001B[31m\\u0007\\u000D\\u000A\\u007F\\u009B"
                      "\\u2066\\u200F\\u061C\\u2028")},
        {"ExplainBaseEndsInSlash", explainbase(std::string("http://tiku.school.example/")),
         "note: config row 1: explainbase \"http://tiku.school.example/\" ends in /, so the "
         "addresses hold //tiku/; fix: leave out the / at the end",
         0},
        {"IdNotNumeric",
         [](Bank& b) {
             // Ids become their decimal text, so the values stay distinct and only the column type
             // is wrong.
             Bank::Retype(b.shiti, "id", db::WriteType::Text, [](const WriteValue& v) {
                 return std::to_string(std::get<std::int64_t>(v));
             });
         },
         "shiti: the column id is Text, which the program cannot use as a number; fix: make id a "
         "Long Integer column"},
        {"TypeNotAnInteger",
         [](Bank& b) {
             // Types become doubles of the same value (0.0, 1.0 or 2.0), so only the column type
             // is at fault.
             Bank::Retype(b.shiti, "type", db::WriteType::Double, [](const WriteValue& v) {
                 return static_cast<double>(std::get<std::int64_t>(v));
             });
         },
         "shiti: the column type is Double, which the program does not read as an integer; fix: "
         "make type a Long Integer column"},
        {"IdEmpty", set(5, "id", WriteValue{}),
         "shiti row 6: the id is empty; fix: give the question a positive whole number as its "
         "id"},
        {"IdZero", set(5, "id", std::int64_t{0}),
         "shiti id 0: the id 0 is not a positive whole number; fix: give the question a positive "
         "whole number as its id"},
        {"IdNegative", set(5, "id", std::int64_t{-6}),
         "shiti id -6: the id -6 is not a positive whole number; fix: give the question a "
         "positive whole number as its id"},
        {"IdDuplicate", set(50, "id", std::int64_t{7}),
         "shiti id 7 (row 51): the id 7 is also used by row 7; fix: give one of them an id no "
         "other question has"},
        {"TypeOutOfRange", set(5, "type", std::int64_t{3}),
         "shiti id 6: the type 3 is not 0, 1 or 2, so no paper ever draws the question; fix: " +
             any_type},
        {"TypeEmpty", set(5, "type", WriteValue{}),
         "shiti id 6: the type is empty; fix: " + any_type},
        {"TrueFalseAnswer3", set(5, "answer", std::int64_t{3}),
         "shiti id 6: the answer 3 is not valid for a true/false question; fix: write 1 (the "
         "first option, true) or 2 (the second option, false)"},
        {"SingleAnswer5", set(50, "answer", std::int64_t{5}),
         "shiti id 51: the answer 5 is not valid for a single-choice question; fix: write 1 to 4 "
         "for option A to D"},
        {"SingleAnswer0", set(50, "answer", std::int64_t{0}),
         "shiti id 51: the answer 0 is not valid for a single-choice question; fix: write 1 to 4 "
         "for option A to D"},
        {"MultipleAnswerDescending", set(105, "answer", std::int64_t{431}),
         "shiti id 106: the answer 431 is not valid for a multiple-choice question (its digits "
         "must be strictly ascending); fix: write 134"},
        {"MultipleAnswerRepeatedDigit", set(105, "answer", std::int64_t{122}),
         "shiti id 106: the answer 122 is not valid for a multiple-choice question (its digits "
         "must be strictly ascending); fix: write 12"},
        {"MultipleAnswerDigitOutOfRange", set(105, "answer", std::int64_t{15}),
         "shiti id 106: the answer 15 is not valid for a multiple-choice question; fix: write the "
         "digits 1 to 4 of the right options in ascending order, such as 134"},
        {"MultipleAnswer0", set(105, "answer", std::int64_t{0}),
         "shiti id 106: the answer 0 is not valid for a multiple-choice question; fix: write the "
         "digits 1 to 4 of the right options in ascending order, such as 134"},
        {"AnswerEmpty", set(5, "answer", WriteValue{}),
         "shiti id 6: the answer is empty, which the program reads as 0: the question counts as "
         "right when it is left unanswered and wrong whenever it is answered; fix: write the "
         "correct answer"},
        {"TrueFalseIdsFromSixteenMillion",
         [](Bank& b) {
             // Moves every true/false id to 16777216 or above. Stepping by 2 keeps the 42 ids
             // distinct and far from the others, which go up to 107, so no duplicate-id finding
             // joins the expected line.
             for (std::size_t row = 0; row < 42; ++row)
                 b.Cell(row, "id") = std::int64_t{16777216 + 2 * static_cast<std::int64_t>(row)};
         },
         "shiti: every true/false question (type 0) has an id of 16777216 or more, where the "
         "random order loses the paper's seed: every paper draws the same true/false questions "
         "in the same order; fix: renumber the questions with smaller ids, such as 1, 2, 3 and "
         "on"},
        {"OneSmallIdKeepsTheOrderRandom",
         [](Bank& b) {
             // Row 0 keeps id 1, so one true/false id stays below 16777216 and check stays silent.
             // The other 41 rows take 16777217 to 16777257.
             for (std::size_t row = 1; row < 42; ++row)
                 b.Cell(row, "id") = std::int64_t{16777216 + static_cast<std::int64_t>(row)};
         },
         "", 0},
        {"QuestionTextEmpty", set(5, "title", WriteValue{}),
         "shiti id 6: the question text is empty; fix: write the question in title"},
        {"QuestionTextBlank", set(50, "title", std::string(" \xE3\x80\x80 ")),
         "shiti id 51: the question text is empty; fix: write the question in title"},
        {"TrueFalseSecondOptionEmpty", set(5, "item2", std::string("")),
         "shiti id 6: option 2 (item2) is empty but shown for a true/false question; fix: write "
         "the option's caption, such as true or false"},
        {"TrueFalseThirdOptionIsNotShown", set(5, "item3", WriteValue{}), "", 0},
        {"SingleFourthOptionEmpty", set(50, "item4", WriteValue{}),
         "shiti id 51: option 4 (item4) is empty but shown for a single-choice question; fix: "
         "write the option's text"},
        {"MultipleFirstOptionEmpty", set(105, "item1", WriteValue{}),
         "shiti id 106: option 1 (item1) is empty but shown for a multiple-choice question; fix: "
         "write the option's text"},
        {"PictureMissing", set(5, "picture", std::string("nowhere.jpg")),
         "shiti id 6: the picture \"nowhere.jpg\" is not in {picture}; fix: add the file or "
         "correct the name"},
        {"PictureNotAPicture",
         [](Bank& b) {
             // The file starts with a signature the program does not show. The finding quotes its
             // first four bytes in hex.
             b.pictures.emplace_back("c.png", "\x89PNG\r\n\x1A\n....");
             b.Cell(5, "picture") = std::string("c.png");
         },
         "shiti id 6: the picture \"c.png\" starts with the bytes 89 50 4E 47, which is not JPEG, "
         "BMP, GIF, icon, cursor or 8-/1-bit PCX; fix: convert it to JPEG, BMP or GIF"},
        {"PictureEmptyFile",
         [](Bank& b) {
             // A zero-length file is reported as empty or unreadable, not as an unknown format.
             b.pictures.emplace_back("empty.bmp", "");
             b.Cell(5, "picture") = std::string("empty.bmp");
         },
         "shiti id 6: the picture \"empty.bmp\" is empty or unreadable; fix: replace it with a "
         "JPEG, BMP or GIF picture"},
        {"PictureOutsideTheFolder", set(5, "picture", std::string("sub\\..\\..\\data.mdb")),
         "shiti id 6: the picture \"sub\\..\\..\\data.mdb\" leads outside the picture folder; fix: "
         "put the file in {picture} and give its name relative to that folder"},
        {"PictureClimbingBackInIsStillOutside", set(5, "picture", std::string("sub\\..\\a.jpg")),
         "shiti id 6: the picture \"sub\\..\\a.jpg\" leads outside the picture folder; fix: put "
         "the "
         "file in {picture} and give its name relative to that folder"},
        {"PictureAbsolute", set(5, "picture", std::string("/etc/hostname")),
         "shiti id 6: the picture \"/etc/hostname\" leads outside the picture folder; fix: put "
         "the file in {picture} and give its name relative to that folder"},
        {"PictureOtherCaseIsANote", set(5, "picture", std::string("SUB\\B.GIF")),
         "note: shiti id 6: the picture \"SUB\\B.GIF\" matches \"sub/b.gif\" only when letter "
         "case is ignored (the program accepts that); fix: rename the file or the entry so that "
         "they match exactly",
         0},
        // Unzipped from a zip made on Windows: the names are GBK bytes (红灯 BA EC B5 C6,
        // 交通 BD BB CD A8). The program shows them; check says how to rename them.
        {"PictureGbkNameIsANote",
         [](Bank& b) {
             // The name on disk is GBK bytes, while the bank names the picture in UTF-8. Check
             // still finds the file, and the note gives a convmv command for the whole folder.
             b.pictures.emplace_back("\xBA\xEC\xB5\xC6.jpg", std::string(kJpeg));
             b.Cell(5, "picture") = std::string("红灯.jpg");
         },
         "note: shiti id 6: the picture \"红灯.jpg\" is the file \"红灯.jpg\", whose name is "
         "stored in the GBK encoding, as zip files made on Windows store names (the program "
         "accepts that, but other programs show the name garbled); fix: rename the folder's "
         "files to UTF-8 names with the command convmv -f gbk -t utf8 -r --notest {picture} "
         "(Debian package convmv; without --notest it only lists what it would rename)",
         0},
        {"PictureInGbkFolderIsANote",
         [](Bank& b) {
             // Here the subfolder's name is GBK. The bank writes a backslash, and the note shows
             // the name on disk with /.
             b.pictures.emplace_back("\xBD\xBB\xCD\xA8/sign1.jpg", std::string(kJpeg));
             b.Cell(5, "picture") = std::string("交通\\sign1.jpg");
         },
         "note: shiti id 6: the picture \"交通\\sign1.jpg\" is the file \"交通/sign1.jpg\", whose "
         "name is stored in the GBK encoding, as zip files made on Windows store names (the "
         "program accepts that, but other programs show the name garbled); fix: rename the "
         "folder's files to UTF-8 names with the command convmv -f gbk -t utf8 -r --notest "
         "{picture} (Debian package convmv; without --notest it only lists what it would rename)",
         0},
        {"PictureUtf8NameIsNotANote",
         [](Bank& b) {
             // The same picture with a UTF-8 name on disk is an exact match, so there is no note.
             b.pictures.emplace_back("红灯.jpg", std::string(kJpeg));
             b.Cell(5, "picture") = std::string("红灯.jpg");
         },
         "", 0},
        {"PictureTrailingDotIsANote", set(5, "picture", std::string("sub\\b.gif. ")),
         "note: shiti id 6: the picture \"sub\\b.gif. \" matches \"sub/b.gif\" only when the dots "
         "and blanks at the end of a name are dropped, as Windows does (the program accepts "
         "that); fix: remove the dots and blanks at the end of the name in the bank",
         0},
        {"PictureWithTrailingDotOnDiskIsMissing",
         [](Bank& b) {
             // The name on disk ends in a dot, but the bank's name does not. The trimming seen in
             // PictureTrailingDotIsANote does not apply to the disk name, so this is a missing
             // picture with exit 1.
             b.pictures.emplace_back("dot.jpg.", std::string(kJpeg));
             b.Cell(5, "picture") = std::string("dot.jpg");
         },
         "shiti id 6: the picture \"dot.jpg\" is not in {picture}; fix: add the file or correct "
         "the name"},
        {"PictureIcoCurPcxAreShown",
         [](Bank& b) {
             // Six files, one per format the case name says is shown. Each holds only a short
             // leading signature. Rows 5 to 10 (ids 6 to 11) each use one, and no finding is
             // expected.
             b.pictures.emplace_back("i.ico", std::string("\0\0\1\0\1\0", 6));
             b.pictures.emplace_back("c.cur", std::string("\0\0\2\0\1\0", 6));
             b.pictures.emplace_back("p.pcx", std::string("\x0A\x05\x01\x08", 4));
             b.pictures.emplace_back("m.pcx", std::string("\x0A\x05\x01\x01", 4));
             b.pictures.emplace_back("o.bmp", "BM....");
             b.pictures.emplace_back("g.gif", "GIF87a");
             b.Cell(5, "picture") = std::string("i.ico");
             b.Cell(6, "picture") = std::string("c.cur");
             b.Cell(7, "picture") = std::string("p.pcx");
             b.Cell(8, "picture") = std::string("m.pcx");
             b.Cell(9, "picture") = std::string("o.bmp");
             b.Cell(10, "picture") = std::string("g.gif");
         },
         "", 0},
        {"PictureFileTooLarge",
         [](Bank& b) {
             // kJpeg is written and then grown to one byte past kPictureMaxFileBytes, making
             // 33554433 bytes. Only the size decides the finding.
             b.pictures.emplace_back("big.jpg", std::string(kJpeg));
             b.stretched.emplace_back("big.jpg", kPictureMaxFileBytes + 1);
             b.Cell(5, "picture") = std::string("big.jpg");
         },
         "shiti id 6: the picture \"big.jpg\" is 33554433 bytes, more than the program reads "
         "(33554432 bytes, 32 MiB), so it shows nothing; fix: save it smaller, such as a JPEG of "
         "at most a few megabytes"},
        {"PictureFileAtTheLimitIsShown",
         [](Bank& b) {
             // A file of exactly kPictureMaxFileBytes is still shown, so the limit is inclusive.
             b.pictures.emplace_back("full.jpg", std::string(kJpeg));
             b.stretched.emplace_back("full.jpg", kPictureMaxFileBytes);
             b.Cell(5, "picture") = std::string("full.jpg");
         },
         "", 0},
        {"PictureDeclaresTooManyPixels",
         [](Bank& b) {
             // A BMP header of 5000 x 4000 pixels: 20 million, past the 16 Mi the program
             // decodes, though each side would do.
             std::string bmp("BM", 2);
             // The signature is padded with zeros to 54 bytes, and put32 then sets the three
             // fields below.
             bmp.resize(54, '\0');
             // Stores value little-endian: byte at + i gets bits 8i to 8i+7. For example, 5000
             // (0x1388) becomes 88 13 00 00.
             const auto put32 = [&bmp](std::size_t at, std::uint32_t value) {
                 for (std::size_t i = 0; i < 4; ++i)
                     bmp[at + i] = static_cast<char>(value >> (8 * i));
             };
             put32(14, 40);
             // Width 5000 and height 4000 are each within 16384, but 5000 × 4000 = 20000000
             // exceeds the 16777216 allowed in all.
             put32(18, 5000);
             put32(22, 4000);
             b.pictures.emplace_back("huge.bmp", bmp);
             b.Cell(5, "picture") = std::string("huge.bmp");
         },
         "shiti id 6: the picture \"huge.bmp\" declares 5000 x 4000 pixels, more than the "
         "program shows (at most 16384 pixels a side and 16777216 pixels in all), so it shows "
         "nothing; fix: scale it down"},
        {"PictureDeclaresTooWideFarIntoTheFile",
         [](Bank& b) {
             // Two 64 KB metadata segments before the frame header, which declares a picture
             // 20000 pixels wide: the size is found past the first part of the file read.
             std::string jpeg("\xFF\xD8", 2);
             for (int i = 0; i < 2; ++i) {
                 // The two bytes after each marker declare 0xFFFF, and appending 0xFFFF − 2 zeros
                 // makes the segment that long, counting those two bytes. Two such segments put
                 // the frame header beyond the first 128 KiB of the file.
                 jpeg += std::string("\xFF\xE1\xFF\xFF", 4);
                 jpeg.append(0xFFFF - 2, '\0');
             }
             // The expected line reads this header as 20000 × 100. That is 2000000 pixels in all,
             // under 16777216, so only the 20000-pixel side breaks the 16384 limit.
             jpeg += std::string("\xFF\xC0\x00\x11\x08\x00\x64\x4E\x20\x03", 10);
             jpeg.append(9, '\x01');
             b.pictures.emplace_back("wide.jpg", jpeg);
             b.Cell(5, "picture") = std::string("wide.jpg");
         },
         "shiti id 6: the picture \"wide.jpg\" declares 20000 x 100 pixels, more than the "
         "program shows (at most 16384 pixels a side and 16777216 pixels in all), so it shows "
         "nothing; fix: scale it down"},
        {"TooFewTrueFalse",
         [](Bank& b) { b.shiti.rows.erase(b.shiti.rows.begin(), b.shiti.rows.begin() + 3); },
         "shiti: only 39 true/false questions (type 0), but the profile draws 40; fix: add at "
         "least 1 more"},
        {"TooFewMultipleForKm4", [](Bank& b) { b.config.rows[0][0] = std::string("km4"); },
         "shiti: only 3 multiple-choice questions (type 2), but the profile draws 5; fix: add at "
         "least 2 more"},
        {"QuestionTextNotGbk", set(5, "title", std::string("泰文ก字")),
         "shiti id 6: the title text holds 'ก' (U+0E01), which GBK cannot hold; fix: replace "
         "that character with one GBK has"},
        {"ConfigTitleNotGbk", [](Bank& b) { b.config.rows[0][2] = std::string("考试한"); },
         "config row 1: the title text holds '한' (U+D55C), which GBK cannot hold; fix: replace "
         "that character with one GBK has"},
    };
}

// Runs ThePlantedProblemExactlyOnce once for each PlantedProblem, which GetParam returns.
class CheckFinds : public testing::TestWithParam<PlantedProblem> {};

// Each case starts from a fresh sound Bank in its own temporary folder, spoils it once, and
// requires the planted problem to be the whole output.
TEST_P(CheckFinds, ThePlantedProblemExactlyOnce) {
    const PlantedProblem& problem = GetParam();
    const TempDir temp;
    Bank bank;
    // plant must run before Write, because it changes the tables and picture lists that Write
    // stores.
    problem.plant(bank);
    bank.Write(temp.path(), problem.with_config, problem.with_shiti);
    const ToolRun run = Check(temp.path());
    EXPECT_EQ(run.exit_code, problem.exit_code);
    // stderr stays empty in every case. Findings and notes all go to stdout.
    EXPECT_EQ(run.err, "");
    std::string expected = problem.line;
    const std::string folder = (temp.path() / "picture").string();
    // Replaces every {picture} (9 characters) with this run's picture folder, which differs from
    // run to run.
    for (std::size_t at; (at = expected.find("{picture}")) != std::string::npos;) {
        expected.replace(at, 9, folder);
    }
    const std::vector<std::string> lines = Lines(run.out);
    // An empty expected line means check must print nothing. Otherwise it must print exactly one
    // line, so the case fails if the rule fires twice or a second rule fires too.
    if (expected.empty()) {
        EXPECT_TRUE(lines.empty()) << run.out;
    } else {
        ASSERT_EQ(lines.size(), 1u) << run.out;
        EXPECT_EQ(lines[0], expected);
    }
}

// The name field becomes the case's test name, so each name must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, CheckFinds, testing::ValuesIn(PlantedProblems()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A type stored as text is counted as the paper query selects it: numerically, text
// that is a number as that number; other text makes the query fail.
TEST(CheckBank, TypeStoredAsTextCountsAsThePaperQueryReadsIt) {
    // Every case here makes type a Text column, so this line always comes first and the exit code
    // is always 1.
    const std::string column_line =
        "shiti: the column type is Text, which the program does not read as an integer; fix: "
        "make type a Long Integer column";
    // Each entry pairs a change to the retyped bank with the exact lines expected. " 1 " and "0.0"
    // are read as numbers and raise nothing more, while 判断 is not a number. In the last entry,
    // true/false rows 3 to 5 become "3" or null, leaving 39 true/false questions, and those rows
    // get no line of their own.
    const std::vector<std::pair<std::function<void(Bank&)>, std::vector<std::string>>> cases = {
        {[](Bank&) {}, {column_line}},
        {[](Bank& b) { b.Cell(60, "type") = std::string(" 1 "); }, {column_line}},
        {[](Bank& b) { b.Cell(3, "type") = std::string("0.0"); }, {column_line}},
        {[](Bank& b) { b.Cell(3, "type") = std::string("判断"); },
         {column_line,
          "shiti id 4: the type \"判断\" is not a number, so every paper query fails with "
          "a type mismatch; fix: write 0 (true/false), 1 (single choice) or 2 (multiple choice)"}},
        {[](Bank& b) {
             b.Cell(3, "type") = std::string("3");
             b.Cell(4, "type") = WriteValue{};
             b.Cell(5, "type") = WriteValue{};
         },
         {column_line,
          "shiti: only 39 true/false questions (type 0), but the profile draws 40; fix: add at "
          "least 1 more"}},
    };
    for (const auto& [plant, expected] : cases) {
        const TempDir temp;
        Bank bank;
        // Retyping comes before plant, so the values plant writes are text in a Text column.
        Bank::Retype(bank.shiti, "type", db::WriteType::Text,
                     [](const WriteValue& v) { return std::to_string(std::get<std::int64_t>(v)); });
        plant(bank);
        bank.Write(temp.path());
        const ToolRun run = Check(temp.path());
        EXPECT_EQ(run.exit_code, 1);
        // Lines are compared in order, so the column line must come before the per-question or
        // count line.
        EXPECT_EQ(Lines(run.out), expected);
    }
}

// A finding is one language a line: English under LANG=C, Chinese under zh_CN.
TEST(CheckBank, FindingInOneLanguageEach) {
    // Gets a folder holding the zh_CN locale. An empty path means it could not be made, and the
    // test stops.
    const std::string locpath = ChineseLocaleFolder();
    ASSERT_FALSE(locpath.empty()) << "localedef could not make " << kChineseLocale;
    const TempDir temp;
    // Only shiti is written, so check has exactly one finding: the missing config table.
    Bank().Write(temp.path(), false, true);
    for (const bool chinese : {false, true}) {
        // The scope object lives until the end of the iteration, so it covers the tool run below.
        const auto language = LanguageScope::ChineseOrC(chinese, locpath);
        const ToolRun run = RunBankTool({"check", temp / "data.mdb"});
        EXPECT_EQ(run.exit_code, 1);
        // The whole output is compared, so a line mixing the two languages, or a repeat of the
        // finding in the other language, fails.
        EXPECT_EQ(run.out, chinese ? "config：缺少表 config；修改：添加表 config，含列 ksmode、"
                                     "explaindate 和 title，并写入一行\n"
                                   : "config: the table config is missing; fix: add a table "
                                     "config with the columns ksmode, explaindate and title, "
                                     "and one row\n");
    }
}

// A picture folder from a Windows zip: the folder named Picture and the file's name in GBK
// bytes. Check looks where the program does and says, in either language, how to rename the
// files; a folder name that needs quoting in the shell is quoted.
TEST(CheckBank, PicturesUnzippedFromWindowsInEitherLanguage) {
    const std::string locpath = ChineseLocaleFolder();
    ASSERT_FALSE(locpath.empty()) << "localedef could not make " << kChineseLocale;
    const TempDir temp;
    Bank bank;
    // Same setup as PictureGbkNameIsANote: a GBK name on disk and a UTF-8 name in the bank.
    bank.pictures.emplace_back("\xBA\xEC\xB5\xC6.jpg", std::string(kJpeg));
    bank.Cell(5, "picture") = std::string("红灯.jpg");
    bank.Write(temp.path());
    // Renaming the folder to Picture means the default lookup must find it despite the different
    // letter case. Exit 0 below shows that it does.
    fs::rename(temp.path() / "picture", temp.path() / "Picture");
    fs::create_directories(temp.path() / "my banks");
    // A copy under a path containing a blank and an apostrophe, for the --pictures run below.
    fs::copy(temp.path() / "Picture", temp.path() / "my banks" / "it's here",
             fs::copy_options::recursive);
    const std::string folder = (temp.path() / "Picture").string();
    // The expected shell quoting puts the whole path in single quotes and writes each ' as '\''
    // (close the quote, an escaped quote, reopen).
    const std::string quoted = "'" + (temp.path() / "my banks").string() + "/it'\\''s here'";
    for (const bool chinese : {false, true}) {
        const auto language = LanguageScope::ChineseOrC(chinese, locpath);
        const ToolRun run = RunBankTool({"check", temp / "data.mdb"});
        // Only a note is printed, so the exit code is 0.
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(
            run.out,
            chinese ? "提示：shiti（id 6）：图片“红灯.jpg”即文件“红灯.jpg”，其文件名以 GBK 编码保存"
                      "（Windows 上制作的 zip 文件就是这样保存文件名的；程序可以接受，但其他程序"
                      "会把文件名显示成乱码）；修改：用命令 convmv -f gbk -t utf8 -r --notest " +
                          folder +
                          " 把该文件夹中的文件改为 UTF-8 文件名（Debian 软件包 convmv；不加 "
                          "--notest 时只列出将要改的名称）\n"
                    : "note: shiti id 6: the picture \"红灯.jpg\" is the file \"红灯.jpg\", whose "
                      "name is stored in the GBK encoding, as zip files made on Windows store "
                      "names (the program accepts that, but other programs show the name "
                      "garbled); fix: rename the folder's files to UTF-8 names with the command "
                      "convmv -f gbk -t utf8 -r --notest " +
                          folder +
                          " (Debian package convmv; without --notest it only lists what it would "
                          "rename)\n");
        // With --pictures, the folder named in the convmv command is the given path, which needs
        // quoting.
        const ToolRun elsewhere = RunBankTool({"check", temp / "data.mdb", "--pictures",
                                               (temp.path() / "my banks" / "it's here").string()});
        // Only the quoted folder is checked, between --notest and the blank after it.
        EXPECT_NE(elsewhere.out.find(" --notest " + quoted + " "), std::string::npos)
            << elsewhere.out;
    }
}

// Two folders whose names differ only in letter case: the program takes one, and check says
// which.
TEST(CheckBank, PictureFoldersDifferingInCaseNamed) {
    const TempDir temp;
    Bank bank;
    bank.Write(temp.path());
    // Picture holds the files, and an empty PICTURE is made beside it. Check takes PICTURE, so
    // both rows that name pictures lose them.
    fs::rename(temp.path() / "picture", temp.path() / "Picture");
    fs::create_directories(temp.path() / "PICTURE");
    const ToolRun run = Check(temp.path());
    // Exit 1 comes from the two missing pictures. The note about the folders would not fail on its
    // own.
    EXPECT_EQ(run.exit_code, 1);
    // The folder note comes first, followed by the row findings in id order.
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{
                  "note: shiti: the folders " + (temp / "PICTURE") + " and " + (temp / "Picture") +
                      " differ only in letter case; the program takes pictures from " +
                      (temp / "PICTURE") +
                      " alone; fix: move the pictures into one of them and remove the other",
                  "shiti id 1: the picture \"a.jpg\" is not in " + (temp / "PICTURE") +
                      "; fix: add the file or correct the name",
                  "shiti id 2: the picture \"sub\\b.gif\" is not in " + (temp / "PICTURE") +
                      "; fix: add the file or correct the name"}));
}

// Findings cannot be lost on the way out.
TEST(CheckBank, FullDiskIsAnError) {
    const TempDir temp;
    Bank bank;
    // Every one of the 107 rows names a missing picture, so check has 107 lines to write.
    for (std::size_t row = 0; row < bank.shiti.rows.size(); ++row)
        bank.Cell(row, "picture") = std::string("missing.jpg");
    bank.Write(temp.path());
    // stdout goes to /dev/full, where writes fail with no space left. Check must report this on
    // stderr and exit 2, not 1.
    const ToolRun run = RunBankToolWithOutput({"check", temp / "data.mdb"}, "/dev/full");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, "mockexam-bank check: cannot write to stdout: No space left on device\n");
}

TEST(CheckBank, PictureFolderOption) {
    const TempDir temp;
    Bank bank;
    bank.Write(temp.path());
    // Once moved, the pictures are missing from the default folder, giving exit 1. Named with
    // --pictures, they are found and the bank is sound again.
    fs::rename(temp.path() / "picture", temp.path() / "elsewhere");
    EXPECT_EQ(Check(temp.path()).exit_code, 1);
    const ToolRun run = RunBankTool({"check", temp / "data.mdb", "--pictures", temp / "elsewhere"});
    EXPECT_EQ(run.exit_code, 0) << run.out;
}

}  // namespace
}  // namespace mx::tools::test

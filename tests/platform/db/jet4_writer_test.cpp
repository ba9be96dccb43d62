// Files written by the Jet4 writer, read back with Debian's mdbtools commands (mdb-export,
// mdb-tables, mdb-schema) and compared cell for cell.
#include "db/jet4_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/bank_fixture.h"
#include "writer_support.h"

namespace mx::test {
namespace {

using db::WriteColumn;
using db::WriteTable;
using db::WriteType;
using db::WriteValue;

// A default-constructed WriteValue stands for a NULL cell, which mdb-export prints as an empty
// unquoted field.
const WriteValue kNull{};

// One cell written and the field expected back for it; label names the case in SCOPED_TRACE.
struct CellCase {
    std::string label;
    WriteValue value;
    CsvCell exported;  // as mdb-export prints it
};

// One single-column table per type, with one row per cell in the order listed.
struct TypeCases {
    std::string table;
    WriteColumn column;
    std::vector<CellCase> cells;
};

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    // Reserves the final size up front. times == 0 gives an empty string.
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

std::vector<TypeCases> AllTypeCases() {
    // The 32-bit bounds are held as int64 because WriteValue carries integers as std::int64_t.
    const std::int64_t long_min = std::numeric_limits<std::int32_t>::min();
    const std::int64_t long_max = std::numeric_limits<std::int32_t>::max();
    const std::string chinese = "单选题：下列哪一项正确？";
    const std::string inline_memo = Repeat("题", 300);         // 600 bytes: stays in the row
    const std::string page_memo = Repeat("答案解析", 900);     // 7200 bytes: a chain of two
    const std::string one_row_memo = Repeat("x", 3000);        // 6000 bytes: also chained
    const std::string lval_memo = Repeat("ab", 1000);          // 4000 bytes: one LVAL row
    const std::string long_memo = Repeat("0123456789", 6000);  // 120000 bytes: 30 rows
    // This value holds a comma, quotes and a line break, so it checks how mdb-export quotes the
    // field.
    const std::string awkward = "a,\"b\"\nc";
    // Dates are days from 1899-12-30. 45000.5 is noon on 2023-03-15, and 36526 + 47655/86400 is
    // 2000-01-01 13:14:15. An integer given to a Double column prints as "7". The text case fills
    // the column's full length of 20 with 20 characters. A short memo comes last to check that it
    // still reads after the chained ones.
    return {
        {"t_byte",
         {"v", WriteType::Byte},
         {{"zero", std::int64_t{0}, Plain("0")},
          {"max", std::int64_t{255}, Plain("255")},
          {"null", kNull, Plain("")},
          {"mid", std::int64_t{17}, Plain("17")}}},
        {"t_int",
         {"v", WriteType::Int},
         {{"min", std::int64_t{-32768}, Plain("-32768")},
          {"max", std::int64_t{32767}, Plain("32767")},
          {"negative", std::int64_t{-1}, Plain("-1")},
          {"null", kNull, Plain("")}}},
        {"t_long",
         {"v", WriteType::Long},
         {{"min", long_min, Plain("-2147483648")},
          {"max", long_max, Plain("2147483647")},
          {"null", kNull, Plain("")},
          {"negative", std::int64_t{-123456}, Plain("-123456")},
          {"zero", std::int64_t{0}, Plain("0")}}},
        {"t_double",
         {"v", WriteType::Double},
         {{"fraction", 3.25, Plain("3.25")},
          {"negative", -1.5, Plain("-1.5")},
          {"integer given", std::int64_t{7}, Plain("7")},
          {"null", kNull, Plain("")},
          {"large", -1e10, Plain("-10000000000")}}},
        {"t_date",
         {"v", WriteType::DateTime},
         {{"noon", 45000.5, Quoted("2023-03-15 12:00:00")},
          {"epoch", 0.0, Quoted("1899-12-30 00:00:00")},
          {"null", kNull, Plain("")},
          {"seconds", 36526.0 + (13 * 3600 + 14 * 60 + 15) / 86400.0,
           Quoted("2000-01-01 13:14:15")}}},
        {"t_text",
         {"v", WriteType::Text, 20},
         {{"ascii", std::string("km1"), Quoted("km1")},
          {"chinese", std::string("模拟考试"), Quoted("模拟考试")},
          {"null", kNull, Plain("")},
          {"quotes and breaks", awkward, Quoted(awkward)},
          {"full width", Repeat("满", 20), Quoted(Repeat("满", 20))}}},
        {"t_memo",
         {"v", WriteType::Memo},
         {{"short", chinese, Quoted(chinese)},
          {"null", kNull, Plain("")},
          {"inline 600 bytes", inline_memo, Quoted(inline_memo)},
          {"one long-value row", lval_memo, Quoted(lval_memo)},
          {"two chained rows", page_memo, Quoted(page_memo)},
          {"chained 6000 bytes", one_row_memo, Quoted(one_row_memo)},
          {"thirty chained rows", long_memo, Quoted(long_memo)},
          {"after the long ones", std::string("末"), Quoted("末")}}},
    };
}

WriteTable TableOf(const TypeCases& cases) {
    // Cell k becomes row k, so after the header line the export's row r+1 must equal cells[r].
    WriteTable table{cases.table, {cases.column}, {}};
    for (const CellCase& cell : cases.cells) {
        table.rows.push_back({cell.value});
    }
    return table;
}

TEST(Jet4WriterExport, EveryTypeReadsBackCellForCell) {
    const std::vector<TypeCases> all = AllTypeCases();
    std::vector<WriteTable> tables;
    for (const TypeCases& cases : all) {
        tables.push_back(TableOf(cases));
    }
    // All seven tables go into one file, so they must also keep clear of one another's pages.
    const std::string path = WriteTempBank(tables);
    for (const TypeCases& cases : all) {
        SCOPED_TRACE(cases.table);
        const std::vector<CsvRow> rows = MdbExport(path, cases.table);
        // The export is a header line plus one line per cell, in the order written.
        ASSERT_EQ(rows.size(), cases.cells.size() + 1);
        EXPECT_EQ(rows[0], (CsvRow{Plain("v")}));
        for (std::size_t r = 0; r < cases.cells.size(); ++r) {
            SCOPED_TRACE(cases.cells[r].label);
            EXPECT_EQ(rows[r + 1], (CsvRow{cases.cells[r].exported}));
        }
    }
}

// All columns of a row share one row layout, so NULLs must not shift other values: each
// row leaves out a different column, then all and none.
TEST(Jet4WriterExport, NullsInEveryPositionKeepTheOtherValues) {
    // Nine columns that mix fixed-length types with Text and Memo, so a NULL anywhere could shift
    // what follows it.
    const std::vector<WriteColumn> columns = {
        {"b", WriteType::Byte},     {"t", WriteType::Text, 10},  {"i", WriteType::Int},
        {"m", WriteType::Memo},     {"l", WriteType::Long},      {"d", WriteType::Double},
        {"t2", WriteType::Text, 5}, {"dt", WriteType::DateTime}, {"m2", WriteType::Memo}};
    const std::vector<WriteValue> full = {std::int64_t{9},
                                          std::string("文本"),
                                          std::int64_t{-7},
                                          std::string("备注"),
                                          std::int64_t{-99},
                                          -0.25,
                                          std::string("abc"),
                                          45000.25,
                                          std::string(Repeat("长", 2500))};
    // 45000.25 is a quarter day after midnight, which is why it shows as 06:00:00.
    const CsvRow shown = {Plain("9"),
                          Quoted("文本"),
                          Plain("-7"),
                          Quoted("备注"),
                          Plain("-99"),
                          Plain("-0.25"),
                          Quoted("abc"),
                          Quoted("2023-03-15 06:00:00"),
                          Quoted(Repeat("长", 2500))};
    WriteTable table{"nulls", columns, {}};
    std::vector<CsvRow> expected;
    // leave_out runs from 0 to 10. Rows 0 to 8 null only column leave_out; row 9 (equal to
    // columns.size()) nulls every column; row 10 matches no column and stays full.
    for (std::size_t leave_out = 0; leave_out <= columns.size() + 1; ++leave_out) {
        std::vector<WriteValue> row = full;
        CsvRow shown_row = shown;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c == leave_out || leave_out == columns.size()) {
                row[c] = kNull;
                shown_row[c] = Plain("");
            }
        }
        table.rows.push_back(row);
        expected.push_back(shown_row);
    }
    const std::vector<CsvRow> rows = MdbExport(WriteTempBank({table}), "nulls");
    ASSERT_EQ(rows.size(), expected.size() + 1);
    for (std::size_t r = 0; r < expected.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(rows[r + 1], expected[r]);
    }
}

// Builds a bank with the program's config and shiti tables. mdb-tables must list both, and
// mdb-schema must show each column's type. The two "[title]" lines have different types, one for
// each table.
TEST(Jet4WriterExport, TablesAndSchemaAreListed) {
    const std::string path = WriteTempBank(
        {ConfigTable("km4", 45000.0, "标题"), ShitiTable(GeneratedQuestions({1, 1, 1}))});
    const CommandResult tables = RunCommand("mdb-tables -1 '" + path + "'");
    EXPECT_EQ(tables.status, 0);
    EXPECT_EQ(tables.out, "config\nshiti\n");
    const CommandResult schema = RunCommand("mdb-schema '" + path + "' 2>&1");
    EXPECT_EQ(schema.status, 0);
    for (const std::string line :
         {"[ksmode]\t\t\tText (10)", "[explaindate]\t\t\tDateTime", "[title]\t\t\tText (255)",
          "[id]\t\t\tLong Integer", "[type]\t\t\tInteger", "[title]\t\t\tMemo/Hyperlink (255)",
          "[picture]\t\t\tText (255)", "[explainid]\t\t\tLong Integer"}) {
        EXPECT_NE(schema.out.find(line), std::string::npos) << line << "\n" << schema.out;
    }
}

TEST(Jet4WriterExport, BankFixtureBuildsTheProgramsTables) {
    // GeneratedQuestions({2, 1, 1}) gives four questions, so the export has five lines with the
    // header. The second question gets a picture and the third a NULL explainid.
    std::vector<Question> questions = GeneratedQuestions({2, 1, 1});
    questions[1].picture = std::string("p2.png");
    questions[2].explainid = kNull;
    const std::string path =
        WriteTempBank({ConfigTable("km1", 45000.5, "驾驶员理论考试"), ShitiTable(questions)});
    // 45000.5 prints as 2023-03-15 12:00:00, half a day after midnight.
    EXPECT_EQ(MdbExport(path, "config"),
              (std::vector<CsvRow>{
                  {Plain("ksmode"), Plain("explaindate"), Plain("title")},
                  {Quoted("km1"), Quoted("2023-03-15 12:00:00"), Quoted("驾驶员理论考试")}}));
    const std::vector<CsvRow> rows = MdbExport(path, "shiti");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (CsvRow{Plain("id"), Plain("type"), Plain("title"), Plain("item1"),
                               Plain("item2"), Plain("item3"), Plain("item4"), Plain("picture"),
                               Plain("answer"), Plain("explainid")}));
    EXPECT_EQ(rows[2],
              (CsvRow{Plain("2"), Plain("0"), Quoted("题目2"), Quoted("正确"), Quoted("错误"),
                      Plain(""), Plain(""), Quoted("p2.png"), Plain("1"), Plain("2")}));
    EXPECT_EQ(rows[3],
              (CsvRow{Plain("3"), Plain("1"), Quoted("题目3"), Quoted("选项3-1"), Quoted("选项3-2"),
                      Quoted("选项3-3"), Quoted("选项3-4"), Plain(""), Plain("4"), Plain("")}));
    // Only id, type and answer of the fourth question are checked.
    EXPECT_EQ(rows[4][0], Plain("4"));
    EXPECT_EQ(rows[4][1], Plain("2"));
    EXPECT_EQ(rows[4][8], Plain("13"));
}

TEST(Jet4WriterExport, ManyRowsAllComeBackInOrder) {
    const std::vector<CsvRow> rows = MdbExport(LargeBankPath(), "big");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kLargeRowCount) + 1);
    // Every tenth row has a NULL third column; the others hold "r" plus i % 1000, so i = 1234
    // gives "r234". The loop stops at the first differing row to keep the output short.
    for (int i = 0; i < kLargeRowCount; ++i) {
        const CsvRow want = {Plain(std::to_string(i)), Plain(std::to_string(LargeRowValue(i))),
                             i % 10 == 0 ? Plain("") : Quoted("r" + std::to_string(i % 1000))};
        if (rows[static_cast<std::size_t>(i) + 1] != want) {
            ADD_FAILURE() << "row " << i << " differs";
            break;
        }
    }
}

// 120 tables need several pages of catalog rows and of usage-map rows.
TEST(Jet4WriterExport, ManyTablesAreAllListedAndReadable) {
    std::vector<WriteTable> tables;
    std::string listing;
    // Names mix Chinese and digits, and the listing must follow creation order.
    for (int t = 0; t < 120; ++t) {
        const std::string name = "表" + std::to_string(t);
        tables.push_back(WriteTable{name, {{"n", WriteType::Long}}, {{std::int64_t{t}}}});
        listing += name + "\n";
    }
    const std::string path = WriteTempBank(tables);
    EXPECT_EQ(RunCommand("mdb-tables -1 '" + path + "'").out, listing);
    // Spot-checks tables 0, 17, …, 119, which includes both the first and the last.
    for (int t = 0; t < 120; t += 17) {
        SCOPED_TRACE(t);
        EXPECT_EQ(MdbExport(path, "表" + std::to_string(t)),
                  (std::vector<CsvRow>{{Plain("n")}, {Plain(std::to_string(t))}}));
    }
}

TEST(Jet4WriterExport, EmptyTableHasOnlyItsHeader) {
    // A table with no rows must still export its column header.
    const std::string path = WriteTempBank({WriteTable{"empty", {{"a", WriteType::Long}}, {}}});
    EXPECT_EQ(MdbExport(path, "empty"), (std::vector<CsvRow>{{Plain("a")}}));
}

}  // namespace
}  // namespace mx::test

// SELECT semantics end to end: banks written by the Jet4 writer, read through the
// connection and the record set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/record_set.h"
#include "db/sql_query.h"
#include "support/bank_fixture.h"
#include "window/db_error_text.h"

namespace mx::db {
namespace {

using Ids = std::vector<std::int64_t>;
// Stands for a row whose ID column is NULL. OpenIds maps an ID that reads 0 to this value, because
// ReadInt gives 0 for NULL and no written id is 0. This lets expected lists name row 6 as kNullId.
constexpr std::int64_t kNullId = -1;

// Scan order: ids 1..8; row 3 has a NULL type, row 6 a NULL id.
std::string SemanticsBank() {
    // Questions are pushed in scan order, so index id - 1 is the id's row. The expected lists in
    // the cases below rely on that row order.
    std::vector<test::Question> questions;
    // The type of each row in id order; a negative entry is written as NULL. For example, types[2]
    // is -1, so id 3 has a NULL type.
    const std::int64_t types[] = {0, 1, -1, 0, 1, 0, 2, 0};
    for (std::int64_t id = 1; id <= 8; ++id) {
        test::Question q;
        // Row 6 is written with an empty WriteValue, a NULL id. It is still the sixth row scanned.
        q.id = id == 6 ? WriteValue{} : WriteValue{id};
        q.type = types[id - 1] < 0 ? WriteValue{} : WriteValue{types[id - 1]};
        // Every title is non-empty, so OpenIds can treat an empty title as "no current row" and
        // record -98.
        q.title = "题目" + std::to_string(id);
        questions.push_back(q);
    }
    // static: the bank is written on the first call only, and every later call returns the same
    // path. This lets ThatCompilesIsRefusedWhileReadingTheBank compare LastFailure().file with a
    // second SemanticsBank() call.
    static const std::string path = test::WriteTempBank(
        {test::ConfigTable("km1", 45000.0, "模拟考试"), test::ShitiTable(questions)});
    return path;
}

// Returns the ids in result order. It returns {-99} when Open fails, which no expected list
// contains. When box is given, it receives the error box text, or stays empty if no box was
// raised.
Ids OpenIds(const std::string& path, const std::string& sql, std::string* box = nullptr) {
    Connection connection;
    EXPECT_TRUE(connection.Connect(path, "")) << ChineseText(connection.LastFailure());
    RecordSet records;
    std::string shown;
    // The box is captured rather than shown. Only the text of the most recent box is kept.
    records.SetErrorBox([&shown](const db::DbError& error_shown, const std::string& sql_shown) {
        const std::string text = ErrorBoxText(error_shown, sql_shown);
        shown = text;
    });
    records.Bind(connection);
    const bool opened = records.Open(sql, 1);
    if (box != nullptr)
        *box = shown;
    // A single -99 keeps a failed Open distinct from a result with no rows, which returns an empty
    // list.
    if (!opened)
        return {-99};
    Ids ids;
    // Rows are visited from 0 until Move refuses a position, so the loop covers exactly the rows
    // Move accepts.
    for (std::int32_t row = 0; records.Move(row); ++row) {
        std::int32_t id = kNullId;
        records.ReadInt("ID", id);
        std::string title;
        records.ReadText("Title", title);
        // An empty title means Move accepted a row but the reads found nothing, which is marked
        // -98. Otherwise an ID of 0 is the NULL id.
        ids.push_back(title.empty() ? -98 : (id == 0 ? kNullId : id));
    }
    // RecordCount must equal the number of rows Move reached, so the count and the navigable rows
    // agree.
    EXPECT_EQ(records.RecordCount(), static_cast<std::int32_t>(ids.size()));
    return ids;
}

// One SELECT and the ids it must give in order. name is used as the gtest case name through
// CaseName.
struct QueryCase {
    const char* name;
    const char* sql;
    Ids expected;
};

std::string CaseName(const testing::TestParamInfo<QueryCase>& param_info) {
    return param_info.param.name;
}

class RecordSetQuery : public testing::TestWithParam<QueryCase> {};

// Every case reads the one bank SemanticsBank writes. The SQL is printed on failure, because the
// case name alone does not show it.
TEST_P(RecordSetQuery, GivesTheRowsInOrder) {
    EXPECT_EQ(OpenIds(SemanticsBank(), GetParam().sql), GetParam().expected) << GetParam().sql;
}

// Worked order for TiesKeepScanOrder: the NULL type (id 3) sorts first, then type 0 in scan order
// (1, 4, NULL id, 8), then type 1 (2, 5), then type 2 (7). ExpressionsInOrder orders the type 0
// rows by -1.5, -4.5, NULL, -8.5, giving NULL, 8, 4, 1. TopIsExactAtATie takes exactly 2 of the 4
// tied rows.
INSTANTIATE_TEST_SUITE_P(
    Semantics, RecordSetQuery,
    testing::Values(
        QueryCase{"WhereNeverMatchesNull", "select * from shiti where type=0", {1, 4, kNullId, 8}},
        QueryCase{
            "NullKeysFirst", "select * from shiti order by id", {kNullId, 1, 2, 3, 4, 5, 7, 8}},
        QueryCase{"TiesKeepScanOrder",
                  "select * from shiti order by type",
                  {3, 1, 4, kNullId, 8, 2, 5, 7}},
        QueryCase{"DescendingPutsNullLast",
                  "select * from shiti order by type desc",
                  {7, 2, 5, 1, 4, kNullId, 8, 3}},
        QueryCase{
            "TopIsExactAtATie", "select top 2 * from shiti where type=0 order by type", {1, 4}},
        QueryCase{"TopWithoutOrder", "SELECT TOP 3 * FROM shiti", {1, 2, 3}},
        QueryCase{"TopZero", "select top 0 * from shiti", {}},
        QueryCase{"UnionAllKeepsWrittenOrder",
                  "(select top 1 * from shiti where type=1) union all (select top 1 * from shiti "
                  "where type=0)",
                  {2, 1}},
        QueryCase{"NamesIgnoreCase", "SELECT * FROM SHITI WHERE TYPE=2 ORDER BY ID", {7}},
        QueryCase{"NoMatch", "select * from shiti where type=5", {}},
        QueryCase{"ExpressionsInOrder",
                  "select * from shiti where type=0 order by -(id+0.5)",
                  {kNullId, 8, 4, 1}}),
    CaseName);

// The same number written with an exponent and written plainly must give the same Rnd order over
// 60 rows.
TEST(RecordSetQueryText, ExponentLiteralIsTheSameNumber) {
    const std::string path =
        test::WriteTempBank({test::ShitiTable(test::GeneratedQuestions({60, 0}))});
    const Ids exponent = OpenIds(path, "select * from shiti order by Rnd(1.2e-006-id)");
    const Ids plain = OpenIds(path, "select * from shiti order by Rnd(0.0000012-id)");
    EXPECT_EQ(exponent.size(), 60u);
    EXPECT_EQ(exponent, plain);
    // A slightly different argument must change the order. This shows the literal reaches Rnd and
    // that equal orders above are not a coincidence.
    EXPECT_NE(exponent, OpenIds(path, "select * from shiti order by Rnd(0.0000013-id)"));
}

// The two paper statements are checked only for the type of each row: a run of type 0 rows, then
// type 1 rows, and so on. Each run is as long as its TOP.
TEST(RecordSetQueryText, PaperQueriesAsTheProgramSendsThem) {
    const std::string path =
        test::WriteTempBank({test::ConfigTable("km4", 45000.0, "模拟考试"),
                             test::ShitiTable(test::GeneratedQuestions({45, 70, 12}))});
    struct Paper {
        std::string sql;
        // Consecutive runs in result order: each pair is a type and how many rows of it come next.
        std::vector<std::pair<std::int32_t, std::size_t>> type_runs;  // type, count
    };
    // The bank holds 45, 70 and 12 questions of types 0, 1 and 2, so every TOP here (40, 60, 20,
    // 25, 5) can be filled in full.
    const Paper papers[] = {
        {"(SELECT top 40 * FROM shiti where type=0 ORDER BY Rnd(0.5-id)) union all (SELECT top "
         "60 * FROM shiti where type=1   ORDER BY Rnd(1.2e-006-id))",
         {{0, 40}, {1, 60}}},
        {"(SELECT top 20 * FROM shiti where type=0 ORDER BY Rnd(-(id+0.25))) union all (SELECT "
         "top 25 * FROM shiti where type=1 ORDER BY Rnd(-(id+0.5))) union all (SELECT top 5 * "
         "FROM shiti where type=2  ORDER BY Rnd(-(id+1e-007)))",
         {{0, 20}, {1, 25}, {2, 5}}},
    };
    for (const Paper& paper : papers) {
        SCOPED_TRACE(paper.sql);
        Connection connection;
        ASSERT_TRUE(connection.Connect(path, ""));
        RecordSet records;
        records.Bind(connection);
        ASSERT_TRUE(records.Open(paper.sql, 1));
        std::int32_t row = 0;
        for (const auto& [type, count] : paper.type_runs) {
            // row keeps counting across runs, because the result is one sequence and Move takes
            // absolute positions.
            for (std::size_t n = 0; n < count; ++n, ++row) {
                ASSERT_TRUE(records.Move(row));
                std::int32_t got = -1;
                records.ReadInt("type", got);
                EXPECT_EQ(got, type) << "row " << row;
            }
        }
        // The count must equal the sum of the runs, so no rows follow the last run.
        EXPECT_EQ(records.RecordCount(), row);
    }
}

// A SELECT that does not compile is refused as the compiler refuses it: the same code, at
// the same place in the statement, at the compile stage and naming no file; one box is
// shown, no result is left, and the bank still answers the next SELECT.
struct BadSelectCase {
    // The gtest case name.
    const char* name;
    // A std::string rather than a literal, so the NestedTooDeep case can be built with std::string
    // repetition.
    std::string sql;
};

class RecordSetBadSelect : public testing::TestWithParam<BadSelectCase> {};

// CompileQuery's own error is the reference. Open must give the same code, position and text, the
// Compile stage, and empty file, table and column fields.
TEST_P(RecordSetBadSelect, IsRefusedAsTheCompilerRefusesIt) {
    DbError compiled;
    // This first checks that the statement really fails to compile, so the rest of the test
    // compares like with like.
    ASSERT_FALSE(CompileQuery(GetParam().sql, compiled));
    Connection connection;
    ASSERT_TRUE(connection.Connect(SemanticsBank(), "")) << ChineseText(connection.LastFailure());
    RecordSet records;
    int boxes = 0;
    records.SetErrorBox([&boxes](const DbError&, const std::string&) { ++boxes; });
    records.Bind(connection);
    // A good result is opened first, so the check of RecordCount -1 below shows that the refused
    // Open also drops a result that existed.
    ASSERT_TRUE(records.Open("select * from shiti", 1)) << ChineseText(records.LastFailure());
    EXPECT_FALSE(records.Open(GetParam().sql, 1));
    const DbError& refused = records.LastFailure();
    EXPECT_EQ(refused.code, compiled.code);
    EXPECT_EQ(refused.stage, DbStage::Compile);
    EXPECT_EQ(refused.position, compiled.position);
    EXPECT_EQ(refused.text, compiled.text);
    EXPECT_EQ(refused.file, "");
    EXPECT_EQ(refused.table, "");
    EXPECT_EQ(refused.column, "");
    // Exactly one box for the refused statement. The earlier successful Open raised none.
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(records.RecordCount(), -1);
    // The same record set and connection must still answer a different table afterwards.
    EXPECT_TRUE(records.Open("select * from config", 1)) << ChineseText(records.LastFailure());
}

// The positions follow the compile tests. In PositionCountsCharacters the quote is at character 29
// even though the Chinese names take more bytes than characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordSetBadSelect,
    testing::Values(
        BadSelectCase{"MisspeltFrom", "select * frm config"}, BadSelectCase{"Empty", ""},
        BadSelectCase{"UnknownCharacter", "select * from shiti where type = #1"},
        BadSelectCase{"PositionCountsCharacters", "select * from 试题 where 类型 = 'x'"},
        BadSelectCase{"UnionWithoutAll", "(select * from shiti) union (select * from config)"},
        BadSelectCase{"NestedTooDeep", "select * from shiti order by " + std::string(5000, '(') +
                                           "id" + std::string(5000, ')')}),
    [](const testing::TestParamInfo<BadSelectCase>& row) { return row.param.name; });

// A SELECT that compiles but names what the bank does not have is refused while reading,
// naming the file.
TEST(RecordSetBadSelect, ThatCompilesIsRefusedWhileReadingTheBank) {
    // This statement compiles but names a table the bank lacks. It fails only when the file is
    // read.
    Connection connection;
    ASSERT_TRUE(connection.Connect(SemanticsBank(), "")) << ChineseText(connection.LastFailure());
    RecordSet records;
    records.Bind(connection);
    EXPECT_FALSE(records.Open("select * from nosuch", 1));
    EXPECT_EQ(records.LastFailure().code, DbErrc::SqlNoSuchTable);
    EXPECT_EQ(records.LastFailure().stage, DbStage::Read);
    // 15 is where the table name starts in "select * from nosuch", the same position the compiler
    // records for a table.
    EXPECT_EQ(records.LastFailure().position, 15);
    // Unlike compile errors, a read error names the bank's file. SemanticsBank returns the same
    // static path on each call.
    EXPECT_EQ(records.LastFailure().file, SemanticsBank());
}

}  // namespace
}  // namespace mx::db

/*
 * Runs SQL text end to end against tables kept in memory and checks the row ids that come back.
 * Each query goes through CompileQuery, then RunQuery with a MemoryScanner as its TableScanner,
 * and Ids reads the first column of every result row. Orders built on Rnd are checked against keys
 * from PublishedRndOfNegative, stably sorted by ExpectedOrder. The scanner's counters show how
 * often each table was read. Other cases cover TOP cuts, ties, NULL keys, WHERE comparisons,
 * errors with their character positions, and the expression evaluator on a single row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "core/ascii_case.h"
#include "db/jet_rnd.h"
#include "db/sql_expr.h"
#include "db/sql_query.h"
#include "sql_test_support.h"
#include "window/db_error_text.h"

namespace mx::db {
namespace {

using test::ExpectedOrder;
using test::PublishedRndOfNegative;

// Rows are kept in the order Scan visits them, which is the scan order that every tie rule in
// these tests refers to.
struct MemoryTable {
    std::vector<Column> columns;
    std::vector<Row> rows;
};

// Tables held in memory; counts the scans so tests can see each table is read once.
class MemoryScanner : public TableScanner {
  public:
    // Names are folded to lower case when added and on every lookup, so "A" and "a" reach the same
    // table. Adding a name twice replaces the earlier table.
    void Add(const std::string& name, MemoryTable table) { tables_[AsciiLower(name)] = table; }
    // Gives the column list of a known table and nullopt otherwise, which is how an unknown table
    // is told apart from an empty one.
    std::optional<std::vector<Column>> TableColumns(std::string_view table) override {
        const auto found = tables_.find(AsciiLower(table));
        if (found == tables_.end()) {
            return std::nullopt;
        }
        return found->second.columns;
    }
    bool Scan(std::string_view table, const std::function<void(const Row&)>& visit,
              DbError& error) override {
        // The count goes up before the failure check, so a scan made to fail still shows as one
        // read of that table.
        ++scans[AsciiLower(table)];
        // When fail_with is set, the scan of every table fails with that code and the table name
        // as given, before any row is visited.
        if (fail_with != DbErrc::None) {
            error.code = fail_with;
            error.table = table;
            return false;
        }
        // at() throws std::out_of_range for a name never added, so only names that TableColumns
        // knows should reach a scan.
        for (const Row& row : tables_.at(AsciiLower(table)).rows) {
            visit(row);
        }
        return true;
    }

    // Reads per lower-cased table name. Tests compare it after a run to show that a table serving
    // several UNION ALL parts was read once.
    std::map<std::string, int> scans;
    DbErrc fail_with = DbErrc::None;

  private:
    std::map<std::string, MemoryTable> tables_;
};

// Every column gets size 4 whatever its type; only the name and the type matter to these tests.
Column Col(const char* name, ColumnType type = ColumnType::Long) {
    return Column{name, type, 4};
}

// Questions 1..count, types cycling 0, 1, 2, in id order.
MemoryTable Questions(int count) {
    // Worked example: in Questions(10) the row for id 4 is {4, 1, "q4"}, because (4 - 1) % 3 is 1.
    // With 30 rows each type has ten ids, type 0 being 1, 4, ..., 28.
    MemoryTable table{{Col("id"), Col("type"), Col("question", ColumnType::Memo)}, {}};
    for (int id = 1; id <= count; ++id) {
        table.rows.push_back(
            Row{std::int64_t{id}, std::int64_t{(id - 1) % 3}, "q" + std::to_string(id)});
    }
    return table;
}

// Expects the first value of every row to hold an int64; std::get throws on a row whose id is NULL
// or of another type.
std::vector<std::int64_t> Ids(const QueryResult& result) {
    std::vector<std::int64_t> ids;
    for (const Row& row : result.rows) {
        ids.push_back(std::get<std::int64_t>(row.at(0)));
    }
    return ids;
}

bool CompileAndRun(const std::string& sql, TableScanner& scanner, QueryResult& result,
                   DbError& error) {
    // A compile error shows up here as a failed expectation with its text, and the && keeps
    // RunQuery from running without a compiled query.
    const auto query = CompileQuery(sql, error);
    EXPECT_TRUE(query) << sql << ": " << ChineseSqlText(error);
    return query && RunQuery(*query, scanner, result, error);
}

// The ids are returned even when the run failed, so a failing query gives whatever rows the result
// already held, which is none here.
std::vector<std::int64_t> RunIds(const std::string& sql, TableScanner& scanner) {
    QueryResult result;
    DbError error;
    EXPECT_TRUE(CompileAndRun(sql, scanner, result, error)) << sql << ": " << ChineseSqlText(error);
    return Ids(result);
}

using IdList = std::vector<std::int64_t>;

// Orders of ids 1..10 worked out apart from this code base (a few lines of Python over
// the published algorithm).
TEST(SqlRunTest, PaperOrdersOfTenIdsMatchAnOutsideCalculation) {
    MemoryScanner scanner;
    scanner.Add("shiti", Questions(10));
    // Each Rnd argument is negative for every id from 1 up, so each row's key depends only on its
    // own id.
    EXPECT_EQ(RunIds("select * from shiti order by Rnd(0.1234567-id)", scanner),
              IdList({1, 10, 4, 8, 9, 5, 7, 2, 3, 6}));
    EXPECT_EQ(RunIds("select * from shiti order by Rnd(-(id+0.5))", scanner),
              IdList({4, 10, 6, 2, 9, 1, 3, 8, 5, 7}));
}

TEST(SqlRunTest, PaperKm1OrdersEachTypeByRndOfSeedMinusId) {
    MemoryScanner scanner;
    scanner.Add("shiti", Questions(30));  // ten of each type
    // Both parts read shiti, yet the scan count checked below must be 1: the parts share one scan.
    const IdList got = RunIds(
        "(SELECT top 4 * FROM shiti where type=0 ORDER BY Rnd(0.1234567-id)) union all (SELECT "
        "top 6 * FROM shiti where type=1   ORDER BY Rnd(1.2e-006-id))",
        scanner);
    // Each type's ids are listed in scan order, sorted by that part's own seed, and then cut to
    // the part's TOP.
    IdList type0 = ExpectedOrder({1, 4, 7, 10, 13, 16, 19, 22, 25, 28}, [](std::int64_t id) {
        return PublishedRndOfNegative(0.1234567 - static_cast<double>(id));
    });
    IdList type1 = ExpectedOrder({2, 5, 8, 11, 14, 17, 20, 23, 26, 29}, [](std::int64_t id) {
        return PublishedRndOfNegative(1.2e-006 - static_cast<double>(id));
    });
    // UNION ALL keeps the parts in written order, so the four rows of the first part come before
    // the six of the second.
    IdList expected(type0.begin(), type0.begin() + 4);
    expected.insert(expected.end(), type1.begin(), type1.begin() + 6);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(scanner.scans["shiti"], 1);
}

TEST(SqlRunTest, PaperKm4TakesThreeGroupsFromOneScan) {
    MemoryScanner scanner;
    scanner.Add("shiti", Questions(90));
    const IdList got = RunIds(
        "(SELECT top 20 * FROM shiti where type=0 ORDER BY Rnd(-(id+0.5))) union all (SELECT top "
        "25 * FROM shiti where type=1 ORDER BY Rnd(-(id+0.25))) union all (SELECT top 5 * FROM "
        "shiti where type=2  ORDER BY Rnd(-(id+1e-007)))",
        scanner);
    IdList expected;
    const std::vector<std::pair<int, int>> groups = {{0, 20}, {1, 25}, {2, 5}};
    // Captureless lambdas become plain function pointers, indexed by type so that keys[type]
    // matches the seed of that group's query.
    double (*keys[])(std::int64_t) = {
        [](std::int64_t id) { return PublishedRndOfNegative(-(static_cast<double>(id) + 0.5)); },
        [](std::int64_t id) { return PublishedRndOfNegative(-(static_cast<double>(id) + 0.25)); },
        [](std::int64_t id) { return PublishedRndOfNegative(-(static_cast<double>(id) + 1e-7)); }};
    for (const auto& [type, top] : groups) {
        IdList ids;
        for (std::int64_t id = 1; id <= 90; ++id) {
            // Collects the 30 ids of this type in scan order, which ExpectedOrder needs so that
            // ties come out the way the executor breaks them.
            if ((id - 1) % 3 == type) {
                ids.push_back(id);
            }
        }
        const IdList sorted = ExpectedOrder(ids, keys[type]);
        expected.insert(expected.end(), sorted.begin(), sorted.begin() + top);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(scanner.scans["shiti"], 1);
}

TEST(SqlRunTest, SameSeedSameOrderOtherSeedOtherOrder) {
    MemoryScanner scanner;
    scanner.Add("shiti", Questions(300));
    // Running the same text twice must give the same 40 ids, so no Rnd state may carry over from
    // one run to the next. A different seed must change the ids.
    const std::string first = "select top 40 * from shiti where type=0 order by rnd(0.25-id)";
    const IdList once = RunIds(first, scanner);
    EXPECT_EQ(RunIds(first, scanner), once);
    EXPECT_NE(RunIds("select top 40 * from shiti where type=0 order by rnd(0.5-id)", scanner),
              once);
    EXPECT_EQ(once.size(), 40u);
}

TEST(SqlRunTest, PositiveRndContinuesOneSequencePerRun) {
    // The published sequence, by scan position: 0.7055 0.5334 0.5795 0.2896 0.3019 0.7747
    // 0.0140 0.7607 0.8145 0.7090.
    MemoryScanner scanner;
    scanner.Add("t", Questions(10));
    // Sorting the ten values above gives these ids. Position 7 holds the smallest value, 0.0140,
    // then position 4 with 0.2896, then position 5 with 0.3019, and so on up to position 9 with
    // 0.8145.
    const IdList expected = {7, 4, 5, 2, 3, 1, 10, 8, 6, 9};
    EXPECT_EQ(RunIds("select * from t order by rnd(1)", scanner), expected);
    // A positive argument leaves the sequence in charge, so rnd(id) orders the rows exactly as
    // rnd(1) does. The second run starts the sequence over again.
    EXPECT_EQ(RunIds("select * from t order by rnd(id)", scanner), expected);
}

TEST(SqlRunTest, TopKeepsExactlyNOfTheSortedRows) {
    MemoryScanner scanner;
    scanner.Add("t", Questions(6));
    // A TOP larger than the row count returns every row, a TOP without ORDER BY keeps scan order,
    // and TOP 0 returns nothing even when rows match.
    const struct {
        const char* sql;
        IdList ids;
    } cases[] = {
        {"select top 0 * from t order by -id", {}},
        {"select top 2 * from t order by -id", {6, 5}},
        {"select top 6 * from t order by -id", {6, 5, 4, 3, 2, 1}},
        {"select top 99 * from t order by -id", {6, 5, 4, 3, 2, 1}},
        {"select * from t order by -id", {6, 5, 4, 3, 2, 1}},
        {"select top 3 * from t order by id desc", {6, 5, 4}},
        {"select top 3 * from t", {1, 2, 3}},
        {"select top 0 * from t", {}},
        {"select * from t", {1, 2, 3, 4, 5, 6}},
        {"select top 1 * from t where type = 2 order by id desc", {6}},
        {"select * from t where type = -1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(RunIds(c.sql, scanner), c.ids);
    }
}

TEST(SqlRunTest, TiesKeepScanOrderAtTheCutAndInside) {
    MemoryScanner scanner;
    MemoryTable table{{Col("id"), Col("k")}, {}};
    // By id, ids 2, 4 and 6 hold 1, ids 1, 3 and 5 hold 2, and id 7 holds 3, so ascending order
    // gives 2, 4, 6, 1, 3, 5, 7.
    const std::int64_t keys[] = {2, 1, 2, 1, 2, 1, 3};
    for (std::int64_t id = 1; id <= 7; ++id) {
        table.rows.push_back(Row{id, keys[id - 1]});
    }
    scanner.Add("t", table);
    // Descending reverses the key order but not the ties: 1, 3 and 5 still follow 7 in scan order.
    // A TOP cut inside a tie keeps the rows scanned first.
    const struct {
        const char* sql;
        IdList ids;
    } cases[] = {
        {"select * from t order by k", {2, 4, 6, 1, 3, 5, 7}},
        {"select top 4 * from t order by k", {2, 4, 6, 1}},
        {"select top 2 * from t order by k", {2, 4}},
        {"select * from t order by k desc", {7, 1, 3, 5, 2, 4, 6}},
        {"select top 3 * from t order by k desc", {7, 1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(RunIds(c.sql, scanner), c.ids);
    }
}

TEST(SqlRunTest, NullKeysFirstAscendingLastDescending) {
    MemoryScanner scanner;
    MemoryTable table{{Col("id"), Col("k", ColumnType::Double)}, {}};
    // Null and Unreadable both sort as NULL. They come first in ascending order and last in
    // descending order, in scan order either way.
    table.rows = {Row{std::int64_t{1}, 0.5}, Row{std::int64_t{2}, Null{}},
                  Row{std::int64_t{3}, -1.0}, Row{std::int64_t{4}, Unreadable{}},
                  Row{std::int64_t{5}, 0.25}};
    scanner.Add("t", table);
    // For "-k desc" the keys of ids 1, 3 and 5 are -0.5, 1 and -0.25, so the two largest belong to
    // ids 3 and 5. In "k + 1" a NULL stays NULL, so id 2 leads.
    const struct {
        const char* sql;
        IdList ids;
    } cases[] = {
        {"select * from t order by k", {2, 4, 3, 5, 1}},
        {"select * from t order by k desc", {1, 5, 3, 2, 4}},
        {"select top 1 * from t order by k + 1", {2}},
        {"select top 2 * from t order by -k desc", {3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(RunIds(c.sql, scanner), c.ids);
    }
    // Rnd of NULL is NULL, so those rows still come first.
    const IdList random = RunIds("select * from t order by rnd(-(k + 10))", scanner);
    // Only the first two places are fixed; the order of the other three rests on Rnd.
    ASSERT_EQ(random.size(), 5u);
    EXPECT_EQ(IdList(random.begin(), random.begin() + 2), IdList({2, 4}));
}

TEST(SqlRunTest, WhereComparesNumbersAndNeverMatchesNull) {
    MemoryScanner scanner;
    MemoryTable table{{Col("id"), Col("n", ColumnType::Double), Col("d", ColumnType::DateTime),
                       Col("s", ColumnType::Text)},
                      {}};
    // Text is compared as a number, so " 1 ", "1.0" and "1e0" all equal 1. The all-NULL row 3
    // matches no comparison.
    table.rows = {
        Row{std::int64_t{1}, 1.0, DateValue{1.0}, std::string(" 1 ")},
        Row{std::int64_t{2}, 1.5, DateValue{1.5}, std::string("1.0")},
        Row{std::int64_t{3}, Null{}, Null{}, Null{}},
        Row{std::int64_t{4}, -2.0, DateValue{-2.0}, std::string("-2")},
        Row{std::int64_t{5}, 0.0, DateValue{0.0}, std::string("1e0")},
    };
    scanner.Add("t", table);
    // Column names ignore case, so "S = 0" reads column s. It matches nothing because no text in s
    // equals 0; row 5 holds "1e0".
    const struct {
        const char* sql;
        IdList ids;
    } cases[] = {
        {"select * from t where id = 3", {3}}, {"select * from t where n = 1", {1}},
        {"select * from t where n = -2", {4}}, {"select * from t where n = 0", {5}},
        {"select * from t where d = 1", {1}},  {"select * from t where s = 1", {1, 2, 5}},
        {"select * from t where s = -2", {4}}, {"select * from t where S = 0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(RunIds(c.sql, scanner), c.ids);
    }
}

// position is the 1-based character the error points at. In "select * from shiti2" the name
// follows 14 characters, which gives 15.
struct FailCase {
    const char* name;
    const char* sql;
    int position;
    const char* message;
};

class SqlRunFails : public testing::TestWithParam<FailCase> {};

TEST_P(SqlRunFails, GivesPositionAndMessageAndLeavesResult) {
    MemoryScanner scanner;
    scanner.Add("shiti", Questions(5));
    // odd holds one numeric text, one text that is not a number, and a binary column. The queries
    // compile, and the type errors come from RunQuery.
    MemoryTable odd{{Col("id"), Col("s", ColumnType::Text), Col("b", ColumnType::Binary)}, {}};
    odd.rows = {Row{std::int64_t{1}, std::string("7"), std::string("\x01")},
                Row{std::int64_t{2}, std::string("x"), std::string("\x02")}};
    scanner.Add("odd", odd);
    // config has one column and no rows; a UNION ALL with shiti then fails on column counts, 3
    // against 1.
    scanner.Add("config", MemoryTable{{Col("ksmode", ColumnType::Text)}, {}});

    QueryResult result;
    // The row placed here before the run must still be the only row afterwards: a failed run
    // leaves the result as it found it.
    result.rows.push_back(Row{std::int64_t{42}});
    DbError error;
    const auto query = CompileQuery(GetParam().sql, error);
    ASSERT_TRUE(query) << ChineseSqlText(error);
    EXPECT_FALSE(RunQuery(*query, scanner, result, error));
    EXPECT_EQ(error.position, GetParam().position);
    EXPECT_EQ(ChineseSqlText(error), GetParam().message);
    EXPECT_EQ(Ids(result), IdList{42});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlRunFails,
    testing::Values(
        FailCase{"UnknownTable", "select * from shiti2", 15, "第 15 个字符处错误：找不到表 shiti2"},
        FailCase{"UnknownTableInLaterPart", "(select * from shiti) union all (select * from x)", 48,
                 "第 48 个字符处错误：找不到表 x"},
        FailCase{"UnknownWhereColumn", "select * from shiti where kind = 1", 27,
                 "第 27 个字符处错误：找不到列 kind"},
        FailCase{"UnknownOrderColumn", "select * from shiti order by rnd(-(idd + 1))", 36,
                 "第 36 个字符处错误：找不到列 idd"},
        FailCase{"UnionColumnCounts", "(select * from shiti) union all (select * from config)", 34,
                 "第 34 个字符处错误：UNION ALL 各部分的列数不同（3 与 1）"},
        FailCase{"WhereTextNotANumber", "select * from odd where s = 7", 25,
                 "第 25 个字符处类型不匹配：列 s 的值不是数字"},
        FailCase{"WhereBinary", "select * from odd where b = 1", 25,
                 "第 25 个字符处类型不匹配：列 b 不能与数字比较"},
        FailCase{"ArithmeticOnTextNotANumber", "select * from odd order by s + 1", 28,
                 "第 28 个字符处类型不匹配：列 s 的值不是数字"},
        FailCase{"ArithmeticOnBinary", "select * from odd order by rnd(-b)", 33,
                 "第 33 个字符处类型不匹配：列 b 不能参与运算"}),
    [](const testing::TestParamInfo<FailCase>& row) { return row.param.name; });

TEST(SqlRunTest, NumericTextTakesPartInArithmetic) {
    MemoryScanner scanner;
    MemoryTable table{{Col("id"), Col("s", ColumnType::Text)}, {}};
    // s + 1 gives 3.5, 0 and 1 for ids 1, 2 and 3, so ascending order is 2, 3, 1.
    table.rows = {Row{std::int64_t{1}, std::string("2.5")}, Row{std::int64_t{2}, std::string("-1")},
                  Row{std::int64_t{3}, std::string(" 0 ")}};
    scanner.Add("t", table);
    EXPECT_EQ(RunIds("select * from t order by s + 1", scanner), IdList({2, 3, 1}));
}

TEST(SqlRunTest, EachTableIsScannedOnceAndUnionKeepsWrittenOrder) {
    MemoryScanner scanner;
    scanner.Add("a", Questions(4));
    MemoryTable b{{Col("x"), Col("y"), Col("z")}, {}};
    b.rows = {Row{std::int64_t{100}, std::int64_t{0}, std::int64_t{0}}};
    scanner.Add("b", b);
    QueryResult result;
    DbError error;
    // Table names differ only in case across the parts. The third part returns ids 1 and 4, the
    // type 0 rows of four questions, and TOP 0 adds nothing.
    ASSERT_TRUE(
        CompileAndRun("(select top 1 * from A order by -id) union all (select * from b) union all "
                      "(select * from a where type = 0) union all (select top 0 * from B)",
                      scanner, result, error))
        << ChineseSqlText(error);
    EXPECT_EQ(Ids(result), IdList({4, 100, 1, 4}));
    // Exactly one read per lower-cased table, though a and b each serve two parts.
    EXPECT_EQ(scanner.scans, (std::map<std::string, int>{{"a", 1}, {"b", 1}}));
    ASSERT_EQ(result.columns.size(), 3u);
    EXPECT_EQ(result.columns[0].name, "id");  // the first part's columns
}

TEST(SqlRunTest, ScanFailureFailsTheQuery) {
    MemoryScanner scanner;
    scanner.Add("shiti", Questions(3));
    // Every scan fails with this code. The run must report it with the table name and the Read
    // stage, and must add no rows.
    scanner.fail_with = DbErrc::DataDamaged;
    QueryResult result;
    DbError error;
    EXPECT_FALSE(CompileAndRun("select * from shiti", scanner, result, error));
    EXPECT_EQ(error.code, DbErrc::DataDamaged);
    EXPECT_EQ(error.table, "shiti");
    EXPECT_EQ(error.stage, DbStage::Read);
    EXPECT_TRUE(result.rows.empty());
}

// Against a plain stable sort of the whole table, at several cuts: Rnd keys, and a
// column with many ties, both ways round.
TEST(SqlRunTest, TopNMatchesAFullStableSort) {
    // k = id * 7919 % 97 takes only 97 values, each on 61 or 62 of the 6000 rows, so the ties test
    // the stable order at every cut.
    constexpr std::int64_t kRows = 6000;
    MemoryScanner scanner;
    MemoryTable table{{Col("id"), Col("k")}, {}};
    for (std::int64_t id = 1; id <= kRows; ++id) {
        table.rows.push_back(Row{id, id * 7919 % 97});
    }
    scanner.Add("t", table);
    IdList all(kRows);
    std::iota(all.begin(), all.end(), std::int64_t{1});
    const struct {
        const char* order;
        // Negating the key for "k desc" lets a stable ascending sort give descending order with
        // ties still in scan order, as the executor keeps them.
        double (*key)(std::int64_t);
    } orders[] = {
        {"rnd(0.5 - id)",
         [](std::int64_t id) { return PublishedRndOfNegative(0.5 - static_cast<double>(id)); }},
        {"k", [](std::int64_t id) { return static_cast<double>(id * 7919 % 97); }},
        {"k desc", [](std::int64_t id) { return -static_cast<double>(id * 7919 % 97); }},
    };
    for (const auto& order : orders) {
        const IdList sorted = ExpectedOrder(all, order.key);
        // The cuts run from a single row to the whole table, including one row short of it.
        for (const std::int64_t top : {1, 60, 999, 5999, 6000}) {
            const std::string sql =
                "select top " + std::to_string(top) + " * from t order by " + order.order;
            SCOPED_TRACE(sql);
            EXPECT_EQ(RunIds(sql, scanner), IdList(sorted.begin(), sorted.begin() + top));
        }
    }
}

// value is compared, within 1e-7, only when null is false.
struct EvalCase {
    const char* name;
    const char* expr;
    double value;
    bool null;
};

class SqlEvaluates : public testing::TestWithParam<EvalCase> {};

// The evaluator alone, on the row id = 3, x = NULL, s = "2.5", d = day 10.5, f = 0.25.
TEST_P(SqlEvaluates, OnOneRow) {
    const std::vector<Column> columns = {Col("id"), Col("x"), Col("s", ColumnType::Text),
                                         Col("d", ColumnType::DateTime),
                                         Col("f", ColumnType::Double)};
    const Row row = {std::int64_t{3}, Null{}, std::string("2.5"), DateValue{10.5}, 0.25};
    DbError error;
    const auto query =
        CompileQuery(std::string("select * from t order by ") + GetParam().expr, error);
    ASSERT_TRUE(query) << ChineseSqlText(error);
    BoundExpr bound;
    // Binds the ORDER BY expression of the first part to the column list. Each case then evaluates
    // it on the one row, with a JetRnd of its own.
    ASSERT_TRUE(bound.Bind(*query->parts[0].order, columns, error)) << ChineseSqlText(error);
    JetRnd rnd;
    SqlNumber number;
    ASSERT_TRUE(bound.Evaluate(row, rnd, number, error)) << ChineseSqlText(error);
    EXPECT_EQ(number.null, GetParam().null);
    if (!GetParam().null) {
        EXPECT_NEAR(number.value, GetParam().value, 1e-7);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlEvaluates,
    testing::Values(EvalCase{"Column", "id", 3, false}, EvalCase{"Sum", "id+1", 4, false},
                    EvalCase{"LeftToRight", "10-id-2", 5, false},
                    EvalCase{"NegatedSum", "-(id+0.5)", -3.5, false},
                    EvalCase{"DoubleNegation", "--id", 3, false},
                    EvalCase{"NumericText", "s - id", -0.5, false},
                    EvalCase{"Date", "d + f", 10.75, false},
                    EvalCase{"NullPropagates", "id + x", 0, true},
                    EvalCase{"NullThroughNegation", "-(x) - 1", 0, true},
                    EvalCase{"RndOfNull", "rnd(x)", 0, true},
                    EvalCase{"RndPublished", "rnd(-10)", 0.3276443, false},
                    EvalCase{"RndOfExpression", "rnd(7 - id - 14)", 0.3276443, false},
                    EvalCase{"CaseInsensitiveNames", "ID + F", 3.25, false}),
    [](const testing::TestParamInfo<EvalCase>& row) { return row.param.name; });

}  // namespace
}  // namespace mx::db

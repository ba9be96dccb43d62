// The paper queries end to end: a bank written by the Jet4 writer, read back through
// the record set and through the file's table scanner.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "db/mdb_database.h"
#include "db/record_set.h"
#include "db/sql_query.h"
#include "sql_test_support.h"
#include "support/bank_fixture.h"
#include "window/db_error_text.h"

namespace mx::db {
namespace {

using IdList = std::vector<std::int64_t>;

// Builds the km1 paper with both Rnd arguments formatted by NumberText. 0.0000012 comes out in
// exponent form, as noted in the test below.
std::string Km1Sql(double s1, double s2) {
    return "(SELECT top 40 * FROM shiti where type=0 ORDER BY Rnd(" + NumberText(s1) +
           "-id)) union all (SELECT top 60 * FROM shiti where type=1   ORDER BY Rnd(" +
           NumberText(s2) + "-id))";
}

// Builds the three-part km4 paper. Each part orders by Rnd(-(id + seed)).
std::string Km4Sql(double s1, double s2, double s3) {
    return "(SELECT top 20 * FROM shiti where type=0 ORDER BY Rnd(-(id+" + NumberText(s1) +
           "))) union all (SELECT top 25 * FROM shiti where type=1 ORDER BY Rnd(-(id+" +
           NumberText(s2) +
           "))) union all (SELECT top 5 * FROM shiti where type=2  ORDER BY "
           "Rnd(-(id+" +
           NumberText(s3) + ")))";
}

// The ids of `type` among GeneratedQuestions(counts), in the order Rnd of `argument` puts them.
template <typename Argument>
IdList TypeInOrder(const std::vector<int>& counts, int type, Argument argument) {
    // Ids of each type are consecutive, starting after all earlier types. For counts {55, 80},
    // type 1 starts at 1 + 55 = 56 and runs through 135. They are then ordered by the key
    // test::PublishedRndOfNegative gives for argument(id).
    IdList ids;
    std::int64_t first = 1;
    for (int t = 0; t < type; ++t) {
        first += counts[static_cast<std::size_t>(t)];
    }
    for (int n = 0; n < counts[static_cast<std::size_t>(type)]; ++n) {
        ids.push_back(first + n);
    }
    return test::ExpectedOrder(ids, [&argument](std::int64_t id) {
        return test::PublishedRndOfNegative(argument(static_cast<double>(id)));
    });
}

// The first count ids, or all of them when fewer exist. This mirrors TOP on a short bank.
IdList Take(const IdList& ids, std::size_t count) {
    return IdList(ids.begin(),
                  ids.begin() + static_cast<std::ptrdiff_t>(std::min(count, ids.size())));
}

// Returns each row's column 0 as an int64. ThreePartPaperReadsTheFileOnce checks that column 0 is
// id. std::get throws if that column holds another alternative. A failed Open reports the captured
// box text.
IdList OpenIds(const std::string& path, const std::string& sql) {
    Connection connection;
    EXPECT_TRUE(connection.Connect(path, "")) << ChineseText(connection.LastFailure());
    RecordSet records;
    std::string shown;
    records.SetErrorBox([&shown](const db::DbError& error_shown, const std::string& sql_shown) {
        const std::string description = ErrorBoxText(error_shown, sql_shown);
        shown = description;
    });
    records.Bind(connection);
    EXPECT_TRUE(records.Open(sql, 1)) << shown;
    IdList ids;
    for (const Row& row : records.Rows()) {
        ids.push_back(std::get<std::int64_t>(row.at(0)));
    }
    EXPECT_EQ(records.RecordCount(), static_cast<std::int32_t>(ids.size()));
    return ids;
}

// Expected result: the first 40 type 0 ids in Rnd order, then the first 60 type 1 ids. The union
// keeps the parts in written order.
TEST(SqlMdbTest, Km1PaperComesInTheRndOrderOfEachType) {
    const std::vector<int> counts = {55, 80};
    const std::string path =
        test::WriteTempBank({test::ConfigTable("km1", 45000.0, "模拟考试"),
                             test::ShitiTable(test::GeneratedQuestions(counts))});
    const double s1 = 0.1234567;
    const double s2 = 0.0000012;  // written 1.2e-006
    IdList expected = Take(TypeInOrder(counts, 0, [s1](double id) { return s1 - id; }), 40);
    const IdList singles = Take(TypeInOrder(counts, 1, [s2](double id) { return s2 - id; }), 60);
    expected.insert(expected.end(), singles.begin(), singles.end());
    EXPECT_EQ(OpenIds(path, Km1Sql(s1, s2)), expected);
}

TEST(SqlMdbTest, Km4PaperOnAShortBankGivesTheRowsThereAre) {
    // Type 1 has 12 questions against a TOP of 25, so Take returns all 12. The result totals 20 +
    // 12 + 5 = 37 rows.
    const std::vector<int> counts = {30, 12, 9};  // fewer single choices than the 25 asked
    const std::string path =
        test::WriteTempBank({test::ConfigTable("km4", 45000.0, "模拟考试"),
                             test::ShitiTable(test::GeneratedQuestions(counts))});
    const double seeds[] = {0.5, 1.0, 0.0000001};
    IdList expected;
    const std::size_t tops[] = {20, 25, 5};
    for (int type = 0; type < 3; ++type) {
        const double s = seeds[type];
        const IdList part =
            Take(TypeInOrder(counts, type, [s](double id) { return -(id + s); }), tops[type]);
        expected.insert(expected.end(), part.begin(), part.end());
    }
    const IdList got = OpenIds(path, Km4Sql(seeds[0], seeds[1], seeds[2]));
    EXPECT_EQ(got.size(), 20u + 12u + 5u);
    EXPECT_EQ(got, expected);
}

// Counts the scans the executor asks of the real file.
class CountingScanner : public TableScanner {
  public:
    explicit CountingScanner(TableScanner& inner) : inner_(inner) {}
    std::optional<std::vector<Column>> TableColumns(std::string_view table) override {
        return inner_.TableColumns(table);
    }
    bool Scan(std::string_view table, const std::function<void(const Row&)>& visit,
              DbError& error) override {
        ++scans[std::string(table)];
        return inner_.Scan(table, visit, error);
    }
    std::map<std::string, int> scans;

  private:
    TableScanner& inner_;
};

// Three parts over the same table must cost one scan of shiti. Each part still gets its full TOP:
// 20 + 25 + 5 = 50 of the 40 questions per type.
TEST(SqlMdbTest, ThreePartPaperReadsTheFileOnce) {
    const std::string path =
        test::WriteTempBank({test::ConfigTable("km4", 45000.0, "模拟考试"),
                             test::ShitiTable(test::GeneratedQuestions({40, 40, 40}))});
    DbError open_error;
    const auto database = Database::Open(path, open_error);
    ASSERT_TRUE(database) << ChineseText(open_error);
    CountingScanner scanner(*database);
    DbError error;
    const auto query = CompileQuery(Km4Sql(0.25, 0.5, 0.75), error);
    ASSERT_TRUE(query) << ChineseText(error);
    QueryResult result;
    ASSERT_TRUE(RunQuery(*query, scanner, result, error)) << ChineseText(error);
    EXPECT_EQ(result.rows.size(), 50u);
    EXPECT_EQ(scanner.scans, (std::map<std::string, int>{{"shiti", 1}}));
    ASSERT_FALSE(result.columns.empty());
    EXPECT_EQ(result.columns[0].name, "id");
}

}  // namespace
}  // namespace mx::db

// What the record set's reads give: values, NULLs, positions outside the result, a
// closed or missing connection, and the snapshot's independence from the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "db/record_set.h"
#include "support/bank_fixture.h"
#include "window/db_error_text.h"

namespace mx::db {
namespace {

// Bundles a connection, a record set bound to it, and the text of every error box raised. The box
// handler is installed before Connect and Bind, so a box raised by either is collected. The
// handler captures this.
struct Opened {
    Connection connection;
    RecordSet records;
    std::vector<std::string> boxes;

    explicit Opened(const std::string& path) {
        records.SetErrorBox([this](const db::DbError& error_shown, const std::string& sql_shown) {
            const std::string text = ErrorBoxText(error_shown, sql_shown);
            boxes.push_back(text);
        });
        // The result of Connect is ignored, so an Opened can be built for a missing file.
        // NoDataFileConnectsSilently... depends on that.
        connection.Connect(path, "");
        records.Bind(connection);
    }
};

// One table with a column of each write type. Row 0 holds values, row 1 is all NULL, and row 2
// holds zeros, an undated-time date and empty text. The path is static, so the file is written
// once.
std::string ValuesBank() {
    using W = WriteType;
    WriteTable values{"werte",
                      {{"b", W::Byte},
                       {"i", W::Int},
                       {"l", W::Long},
                       {"d", W::Double},
                       {"t", W::DateTime},
                       {"s", W::Text, 20},
                       {"m", W::Memo}},
                      {}};
    // Kept for comparison with the date read back from row 0.
    const double when = MakeDateTime(2023, 1, 2, 3, 4, 5);
    // -2147483647 - 1 is the lowest 32-bit value, the edge of the Long range. It is written as an
    // expression because 2147483648 is not an int literal. The memo is 20000 characters so it
    // exceeds the bind size noted below.
    values.rows.push_back({std::int64_t{200}, std::int64_t{-300}, std::int64_t{-2147483647 - 1},
                           0.0000012, when, std::string("文本"), std::string(20000, 'x')});
    values.rows.push_back({WriteValue{}, WriteValue{}, WriteValue{}, WriteValue{}, WriteValue{},
                           WriteValue{}, WriteValue{}});
    // A date with no time part. The expects table shows that its text then omits the time.
    values.rows.push_back({std::int64_t{0}, std::int64_t{0}, std::int64_t{0}, 1e20,
                           MakeDateTime(1999, 12, 31), std::string(), std::string()});
    static const std::string path = test::WriteTempBank(
        {test::ConfigTable("km1", MakeDateTime(2024, 5, 6, 7, 8, 9), "模拟考试"), values});
    return path;
}

// ReadText gives the text form for every type. NULL reads as "". Doubles use a three-digit
// exponent ("1.2e-006", "1e+020").
TEST(RecordSetReads, ValuesOfEveryWrittenType) {
    Opened db(ValuesBank());
    ASSERT_TRUE(db.records.Open("select * from werte", 1));
    ASSERT_EQ(db.records.RecordCount(), 3);
    struct Expect {
        const char* field;
        const char* texts[3];  // per row
    };
    const Expect expects[] = {
        {"b", {"200", "", "0"}},
        {"i", {"-300", "", "0"}},
        {"l", {"-2147483648", "", "0"}},
        {"d", {"1.2e-006", "", "1e+020"}},
        {"t", {"2023-01-02 03:04:05", "", "1999-12-31"}},
        {"s", {"文本", "", ""}},
    };
    for (std::int32_t row = 0; row < 3; ++row) {
        ASSERT_TRUE(db.records.Move(row));
        for (const Expect& e : expects) {
            // Starting from "stale" shows that ReadText overwrites its output even for NULL.
            std::string text = "stale";
            db.records.ReadText(e.field, text);
            EXPECT_EQ(text, e.texts[row]) << e.field << " row " << row;
        }
    }
    // A memo far longer than libmdb's bind size (16384) comes whole.
    ASSERT_TRUE(db.records.Move(0));
    std::string memo;
    // "M" reaches column "m", so field names are matched without regard to case.
    db.records.ReadText("M", memo);
    EXPECT_EQ(memo, std::string(20000, 'x'));
    // NULL and empty text read alike but stay apart in the snapshot.
    EXPECT_TRUE(std::holds_alternative<Null>(db.records.Rows()[1][5]));
    EXPECT_EQ(db.records.Rows()[2][5], Value(std::string()));
}

// ReadInt writes only for Byte, Int and Long columns, and a NULL one gives 0. Otherwise it leaves
// the starting 77. ReadDateTime gives the date for a date column and 0 for anything else,
// including NULL and columns that do not exist.
TEST(RecordSetReads, IntegerAndDateReadsFollowTheColumnType) {
    Opened db(ValuesBank());
    ASSERT_TRUE(db.records.Open("select * from werte", 1));
    struct Case {
        const char* field;
        std::int32_t row;
        std::int32_t expected_int;  // from a starting value of 77
        double expected_date;
    };
    const double when = MakeDateTime(2023, 1, 2, 3, 4, 5);
    const Case cases[] = {
        {"b", 0, 200, 0},     {"I", 0, -300, 0}, {"l", 0, -2147483647 - 1, 0},
        {"b", 1, 0, 0},       {"l", 1, 0, 0},   // NULL integers read 0
        {"d", 0, 77, 0},      {"s", 0, 77, 0},  // not integer columns: value stays
        {"t", 0, 77, when},   {"t", 1, 77, 0},  // NULL date reads 0
        {"nosuch", 0, 77, 0}, {"m", 0, 77, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " row " + std::to_string(c.row));
        ASSERT_TRUE(db.records.Move(c.row));
        std::int32_t value = 77;
        db.records.ReadInt(c.field, value);
        EXPECT_EQ(value, c.expected_int);
        double date = 5;
        db.records.ReadDateTime(c.field, date);
        EXPECT_EQ(date, c.expected_date);
    }
}

TEST(RecordSetReads, ConfigurationRowAsTheProgramReadsIt) {
    Opened db(ValuesBank());
    // The reads below make no Move call first. They depend on Open leaving row 0 current, as the
    // program does for the single config row.
    ASSERT_TRUE(db.records.Open("select * from config", 1));
    std::string ksmode;
    std::string title;
    double explain = 0;
    db.records.ReadText("ksmode", ksmode);
    db.records.ReadText("title", title);
    db.records.ReadDateTime("explaindate", explain);
    EXPECT_EQ(ksmode, "km1");
    EXPECT_EQ(title, "模拟考试");
    EXPECT_EQ(explain, MakeDateTime(2024, 5, 6, 7, 8, 9));
    // Reading a successful result raises no box.
    EXPECT_TRUE(db.boxes.empty());
}

TEST(RecordSetReads, PositionsOutsideTheResultLeaveNoCurrentRow) {
    Opened db(ValuesBank());
    ASSERT_TRUE(db.records.Open("select * from werte", 1));
    // -1, one past the end (3) and far past it all fail. After each one the test shows that the
    // state is intact and Move(0) recovers.
    for (std::int32_t outside : {-1, 3, 1000}) {
        SCOPED_TRACE(outside);
        EXPECT_FALSE(db.records.Move(outside));
        std::int32_t value = 77;
        db.records.ReadInt("b", value);
        // With no current row, an integer column reads 0, not the caller's 77, and text reads "".
        EXPECT_EQ(value, 0);
        std::string text = "stale";
        db.records.ReadText("s", text);
        EXPECT_EQ(text, "");
        // A refused Move leaves the result and its count unchanged.
        EXPECT_EQ(db.records.RecordCount(), 3);
        EXPECT_TRUE(db.records.Move(0));
        db.records.ReadInt("b", value);
        EXPECT_EQ(value, 200);
    }
    EXPECT_TRUE(db.boxes.empty());
}

TEST(RecordSetReads, EmptyResultHasCountZeroAndNoRow) {
    Opened db(ValuesBank());
    ASSERT_TRUE(db.records.Open("select * from werte where l=5", 1));
    EXPECT_EQ(db.records.RecordCount(), 0);
    // An empty result has no row 0, so Move fails.
    EXPECT_FALSE(db.records.Move(0));
    std::int32_t value = 77;
    db.records.ReadInt("b", value);
    // The column is still known from the result even though there are no rows, so ReadInt writes
    // 0.
    EXPECT_EQ(value, 0);  // an integer column, no current row
}

// A missing bank file makes Connect fail without a box. LastFailure's text quotes the path. The
// first Open is what shows the box.
TEST(RecordSetReads, NoDataFileConnectsSilentlyAndTheFirstOpenShowsTheBox) {
    const std::string path = test::MakeTempDir() + "/data.mdb";
    Opened db(path);
    EXPECT_FALSE(db.connection.IsOpen());
    EXPECT_NE(ChineseText(db.connection.LastFailure()).find("“" + path + "”"), std::string::npos);
    EXPECT_TRUE(db.boxes.empty());  // Connect is silent

    EXPECT_FALSE(db.records.Open("select * from config", 1));
    ASSERT_EQ(db.boxes.size(), 1u);
    // The box text is the connection failure itself, with the path in full-width quotes.
    EXPECT_EQ(db.boxes[0], "无法打开数据库文件“" + path + "”：文件不存在");
    std::string text = "stale";
    db.records.ReadText("ksmode", text);
    EXPECT_EQ(text, "");
    std::int32_t value = 77;
    db.records.ReadInt("type", value);
    // After a failed Open no column is known, so ReadInt leaves 77. ReadDateTime still writes 0,
    // as it does for any non-date field.
    EXPECT_EQ(value, 77);
    double date = 5;
    db.records.ReadDateTime("explaindate", date);
    EXPECT_EQ(date, 0);
    EXPECT_EQ(db.records.RecordCount(), -1);
    EXPECT_FALSE(db.records.Move(0));
}

TEST(RecordSetReads, FailedOpensNameWhatIsWrong) {
    struct Case {
        const char* sql;
        const char* named;
    };
    // Each failure must name its cause in the box: a table, a column, the name inside Rnd, a
    // character position, or the text column compared with a number.
    const Case cases[] = {
        {"select * from nosuch", "nosuch"},
        {"select * from shiti where kind=1", "kind"},
        {"select * from config order by Rnd(nothing)", "nothing"},
        {"selec * from config", "第 1 个字符"},
        {"select * from config where ksmode=1", "ksmode"},  // text compared with a number
    };
    const std::string path = test::WriteTempBank(
        {test::ConfigTable("km1", 1.0, "t"), test::ShitiTable(test::GeneratedQuestions({2}))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // A fresh Opened per case keeps the box count per case. The good Open first gives a result
        // to lose.
        Opened db(path);
        ASSERT_TRUE(db.records.Open("select * from config", 1));
        EXPECT_FALSE(db.records.Open(c.sql, 1));
        ASSERT_EQ(db.boxes.size(), 1u);
        EXPECT_NE(db.boxes[0].find(c.named), std::string::npos) << db.boxes[0];
        EXPECT_EQ(db.records.RecordCount(), -1);  // the earlier result is gone too
    }
}

TEST(RecordSetReads, ResultIsASnapshotOfTheFile) {
    const std::string path = test::WriteTempBank(
        {test::ConfigTable("km1", 1.0, "t"), test::ShitiTable(test::GeneratedQuestions({5}))});
    Opened db(path);
    ASSERT_TRUE(db.records.Open("select * from shiti", 1));
    // The file is removed after Open has read it. The rows come from the record set's snapshot,
    // not from the file.
    std::filesystem::remove(path);
    ASSERT_TRUE(db.records.Move(4));
    std::string title;
    db.records.ReadText("title", title);
    EXPECT_EQ(title, "题目5");
    // The connection holds the file it read: queries go on after the file is gone.
    EXPECT_TRUE(db.records.Open("select top 1 * from shiti", 1));
    EXPECT_EQ(db.records.RecordCount(), 1);
}

TEST(RecordSetReads, ConnectingAgainOrClosingEndsTheResult) {
    const std::string path = test::WriteTempBank(
        {test::ConfigTable("km1", 1.0, "t"), test::ShitiTable(test::GeneratedQuestions({5}))});
    Opened db(path);
    ASSERT_TRUE(db.records.Open("select * from shiti", 1));
    // Connecting again on the bound connection ends the record set's current result.
    ASSERT_TRUE(db.connection.Connect(path, ""));
    EXPECT_EQ(db.records.RecordCount(), -1);
    ASSERT_TRUE(db.records.Open("select * from shiti", 1));
    EXPECT_EQ(db.records.RecordCount(), 5);
    // Close ends the result as well. The Open after it fails.
    db.connection.Close();
    EXPECT_EQ(db.records.RecordCount(), -1);
    EXPECT_FALSE(db.records.Open("select * from shiti", 1));
    // The only box comes from the Open after Close; the earlier Opens succeeded.
    EXPECT_EQ(db.boxes.size(), 1u);
}

}  // namespace
}  // namespace mx::db

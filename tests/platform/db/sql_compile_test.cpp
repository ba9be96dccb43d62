/*
 * Compiles SELECT text with CompileQuery and pins down either the Query it builds or the error it
 * gives. Describe flattens each SelectPart into one line: the part's 1-based character position,
 * an optional TOP, the table with its position, an optional WHERE column with its integer, and the
 * ORDER BY expression as postfix steps with direction and depth. Accept cases fix that text
 * exactly, so any change in a recorded position, a parsed number or the step order shows up.
 * Reject cases fix the error position and both message texts. Two further tests cover the nesting
 * limit and whether a successful compile writes into the error.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "db/sql_expr.h"
#include "db/sql_query.h"
#include "window/db_error_text.h"

namespace mx::db {
namespace {

// Renders one postfix step. A Column step carries its name and the character position it was read
// at. Rnd, Negate, Add and Subtract render as fixed words. The trailing "?" only applies if op
// holds a value outside these cases.
std::string StepText(const ExprStep& step) {
    switch (step.op) {
        case ExprOp::Number: {
            char text[32];
            // %.10g prints the shortest form of the parsed double. For example 1E+2 prints "100",
            // 3e-1 prints "0.3", and 1.2e-006 prints "1.2e-06". The expected text therefore checks
            // the value, not how the number was spelled.
            std::snprintf(text, sizeof text, "%.10g", step.number);
            return text;
        }
        case ExprOp::Column:
            return step.column + "@" + std::to_string(step.position);
        case ExprOp::Add:
            return "+";
        case ExprOp::Subtract:
            return "-";
        case ExprOp::Negate:
            return "neg";
        case ExprOp::Rnd:
            return "rnd";
    }
    return "?";
}

// One line per part: what was compiled, with the order expression in postfix.
std::string Describe(const Query& query) {
    // Parts are joined with " | " in the order they appear in query.parts, so a UNION ALL of three
    // parts renders as three segments.
    std::string text;
    for (const SelectPart& part : query.parts) {
        if (!text.empty()) {
            text += " | ";
        }
        text += "@" + std::to_string(part.position);
        // top is optional, so an absent TOP and TOP 0 are told apart. The TopZero case expects "
        // top 0" to appear.
        if (part.top) {
            text += " top " + std::to_string(*part.top);
        }
        text += " from " + part.table + "@" + std::to_string(part.table_position);
        if (part.where_column) {
            text += " where " + *part.where_column + "@" + std::to_string(part.where_position) +
                    " = " + std::to_string(part.where_value);
        }
        if (part.order) {
            text += " order";
            for (const ExprStep& step : part.order->steps) {
                text += " " + StepText(step);
            }
            text += part.descending ? " desc" : " asc";
            // The expected depths match the greatest number of values on the stack while the
            // postfix runs. For example, "1 2 3 id - - -" holds four values before the first
            // subtraction, giving depth 4. "id rnd neg neg rnd" never holds more than one, giving
            // depth 1.
            text += " depth " + std::to_string(part.order->depth);
        }
    }
    return text;
}

// An accepted statement (sql) and the exact Describe text its Query must give (compiled). name
// becomes the gtest case name.
struct AcceptCase {
    const char* name;
    const char* sql;
    const char* compiled;
};

// Positions in the accept cases count characters from 1. In "select * from config", the part
// starts at 1 and the table starts at 15. A leading "(" moves the part to 2, and leading blanks in
// WhitespaceOfAnyKind move it to 3.
class SqlCompileAccepts : public testing::TestWithParam<AcceptCase> {};

TEST_P(SqlCompileAccepts, Compiles) {
    DbError error;
    const auto query = CompileQuery(GetParam().sql, error);
    // ASSERT stops the case before Describe dereferences an empty result. The message shows why
    // the compile failed.
    ASSERT_TRUE(query) << ChineseSqlText(error);
    EXPECT_EQ(Describe(*query), GetParam().compiled);
}

// The first three are the texts the program sends, character for character.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlCompileAccepts,
    testing::Values(
        AcceptCase{"Config", "select * from config", "@1 from config@15"},
        AcceptCase{"PaperKm1",
                   "(SELECT top 40 * FROM shiti where type=0 ORDER BY Rnd(0.1234567-id)) union "
                   "all (SELECT top 60 * FROM shiti where type=1   ORDER BY Rnd(1.2e-006-id))",
                   "@2 top 40 from shiti@23 where type@35 = 0 order 0.1234567 id@65 - rnd asc "
                   "depth 2 | @81 top 60 from shiti@102 where type@114 = 1 order 1.2e-06 "
                   "id@145 - rnd asc depth 2"},
        AcceptCase{"PaperKm4",
                   "(SELECT top 20 * FROM shiti where type=0 ORDER BY Rnd(-(id+0.5))) union all "
                   "(SELECT top 25 * FROM shiti where type=1 ORDER BY Rnd(-(id+0.25))) union all "
                   "(SELECT top 5 * FROM shiti where type=2  ORDER BY Rnd(-(id+1e-007)))",
                   "@2 top 20 from shiti@23 where type@35 = 0 order id@57 0.5 + neg rnd asc "
                   "depth 2 | @78 top 25 from shiti@99 where type@111 = 1 order id@133 0.25 + "
                   "neg rnd asc depth 2 | @155 top 5 from shiti@175 where type@187 = 2 order "
                   "id@210 1e-07 + neg rnd asc depth 2"},
        AcceptCase{"KeywordsInAnyCase", "SeLeCt ToP 3 * fRoM T wHeRe A = 1 OrDeR bY b DeSc",
                   "@1 top 3 from T@21 where A@29 = 1 order b@44 desc depth 1"},
        AcceptCase{"WhitespaceOfAnyKind", "  select\t*\n\nfrom   config \r\n ",
                   "@3 from config@20"},
        AcceptCase{"NoBlanksBetweenTokens", "(select*from t where a=-2 order by(a)-1)",
                   "@2 from t@14 where a@22 = -2 order a@36 1 - asc depth 2"},
        AcceptCase{"TrailingSemicolon", "select * from config;", "@1 from config@15"},
        AcceptCase{"SingleParenthesisedSelect", "(select * from config) ;", "@2 from config@16"},
        AcceptCase{"AscendingSpelledOut", "select * from t order by id asc",
                   "@1 from t@15 order id@26 asc depth 1"},
        AcceptCase{"TopZero", "select top 0 * from t", "@1 top 0 from t@21"},
        AcceptCase{"NumberForms", "select * from t order by 5 + 0.5 + .25 + 2. + 1E+2 + 3e-1",
                   "@1 from t@15 order 5 0.5 + 0.25 + 2 + 100 + 0.3 + asc depth 2"},
        AcceptCase{"RightAssociativeTermsNest", "select * from t order by 1-(2-(3-id))",
                   "@1 from t@15 order 1 2 3 id@34 - - - asc depth 4"},
        AcceptCase{"NestedRndAndNegation", "select * from t order by rnd(--rnd(id))",
                   "@1 from t@15 order id@36 rnd neg neg rnd asc depth 1"},
        AcceptCase{"RndWithoutParenthesisIsAColumn", "select * from t order by rnd + 1",
                   "@1 from t@15 order rnd@26 1 + asc depth 2"},
        AcceptCase{"ChineseNames", "select * from 试题 where 类型 = 1",
                   "@1 from 试题@15 where 类型@24 = 1"},
        AcceptCase{"BracketedNames", "select * from [Table 1] where [my id] = 2 order by [x-y]",
                   "@1 from Table 1@15 where my id@31 = 2 order x-y@52 asc depth 1"}),
    [](const testing::TestParamInfo<AcceptCase>& row) { return row.param.name; });

// A refused statement, the 1-based character position the error must carry, and the exact
// ChineseSqlText message.
struct RejectCase {
    const char* name;
    const char* sql;
    int position;
    const char* message;
};

class SqlCompileRejects : public testing::TestWithParam<RejectCase> {};

// Each case checks the position and the short SQL text. It also checks that ChineseText is that
// same text behind a fixed prefix, so both renderings stay in step.
TEST_P(SqlCompileRejects, GivesPositionAndMessage) {
    DbError error;
    const auto query = CompileQuery(GetParam().sql, error);
    ASSERT_FALSE(query);
    EXPECT_EQ(error.position, GetParam().position);
    EXPECT_EQ(ChineseSqlText(error), GetParam().message);
    EXPECT_EQ(ChineseText(error), "SQL 语句有误，" + ChineseSqlText(error));
}

// The position is where the parser stopped. In "select * frm config" it is 10, the start of "frm".
// In "select * from", which has 13 characters, it is 14, one past the end. In "... order by id *
// 2", "*" at 29 is not an operator in this grammar, so the expression ends at id and a statement
// end is asked for there. In "... 试题 where 类型 = 'x'", the quote sits at character 29, because each
// Chinese character counts as one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlCompileRejects,
    testing::Values(
        RejectCase{"Empty", "", 1, "第 1 个字符处语法错误：应为 SELECT"},
        RejectCase{"NotASelect", "delete from t", 1, "第 1 个字符处语法错误：应为 SELECT"},
        RejectCase{"MisspeltFrom", "select * frm config", 10, "第 10 个字符处语法错误：应为 FROM"},
        RejectCase{"ColumnList", "select id from t", 8, "第 8 个字符处语法错误：应为 *"},
        RejectCase{"NoTable", "select * from", 14, "第 14 个字符处语法错误：应为表名"},
        RejectCase{"KeywordAsTable", "select * from where", 15, "第 15 个字符处语法错误：应为表名"},
        RejectCase{"TopWithoutNumber", "select top * from t", 12,
                   "第 12 个字符处语法错误：应为整数"},
        RejectCase{"TopFraction", "select top 1.5 * from t", 12,
                   "第 12 个字符处语法错误：应为整数"},
        RejectCase{"TopTooBig", "select top 99999999999999999999 * from t", 12,
                   "第 12 个字符处语法错误：应为整数"},
        RejectCase{"WhereWithoutEquals", "select * from t where a like 1", 25,
                   "第 25 个字符处语法错误：应为 ="},
        RejectCase{"WhereNotInteger", "select * from t where a = 0.5", 27,
                   "第 27 个字符处语法错误：应为整数"},
        RejectCase{"WhereColumnMissing", "select * from t where = 1", 23,
                   "第 23 个字符处语法错误：应为列名"},
        RejectCase{"OrderWithoutBy", "select * from t order id", 23,
                   "第 23 个字符处语法错误：应为 BY"},
        RejectCase{"OrderWithoutExpression", "select * from t order by", 25,
                   "第 25 个字符处语法错误：应为表达式"},
        RejectCase{"DanglingOperator", "select * from t order by id +", 30,
                   "第 30 个字符处语法错误：应为表达式"},
        RejectCase{"UnclosedRnd", "select * from t order by rnd(id", 32,
                   "第 32 个字符处语法错误：应为 )"},
        RejectCase{"UnclosedPart", "(select * from t", 17, "第 17 个字符处语法错误：应为 )"},
        RejectCase{"UnionWithoutAll", "(select * from t) union (select * from u)", 25,
                   "第 25 个字符处语法错误：应为 ALL"},
        RejectCase{"UnionOfBareSelects", "select * from t union all select * from u", 17,
                   "第 17 个字符处语法错误：应为语句结尾"},
        RejectCase{"UnionPartWithoutParenthesis", "(select * from t) union all select * from u", 29,
                   "第 29 个字符处语法错误：应为 ("},
        RejectCase{"TextAfterEnd", "select * from t; x", 18,
                   "第 18 个字符处语法错误：应为语句结尾"},
        RejectCase{"UnclosedBracket", "select * from [t", 15,
                   "第 15 个字符处语法错误：无法识别的字符“[”"},
        RejectCase{"UnknownCharacter", "select * from t where a = #1", 27,
                   "第 27 个字符处语法错误：无法识别的字符“#”"},
        RejectCase{"PositionCountsCharacters", "select * from 试题 where 类型 = 'x'", 29,
                   "第 29 个字符处语法错误：无法识别的字符“'”"},
        RejectCase{"NumberOutOfRange", "select * from t order by 1e999", 26,
                   "第 26 个字符处语法错误：数值超出范围"},
        RejectCase{"MultiplicationIsNotInTheSubset", "select * from t order by id * 2", 29,
                   "第 29 个字符处语法错误：应为语句结尾"}),
    [](const testing::TestParamInfo<RejectCase>& row) { return row.param.name; });

// 5000 nested parentheses must be refused with the nesting message rather than compiled. 100
// levels, deeper than the real paper queries, must still compile.
TEST(SqlCompileTest, RefusesNestingDeeperThanAnyRealQuery) {
    const std::string deep =
        "select * from t order by " + std::string(5000, '(') + "id" + std::string(5000, ')');
    DbError error;
    EXPECT_FALSE(CompileQuery(deep, error));
    EXPECT_NE(ChineseSqlText(error).find("表达式嵌套过深"), std::string::npos)
        << ChineseSqlText(error);

    const std::string fine =
        "select * from t order by " + std::string(100, '(') + "id" + std::string(100, ')');
    // The same error object is passed again after a failure. A later successful compile does not
    // depend on it being cleared.
    EXPECT_TRUE(CompileQuery(fine, error)) << ChineseSqlText(error);
}

// Preset fields survive a successful compile. CompileQuery writes into error only on failure, so
// callers must test the returned query, not the error's contents.
TEST(SqlCompileTest, FailureLeavesNoQueryAndSuccessLeavesErrorAlone) {
    // The preset values are arbitrary markers. They only need to differ from anything a compile of
    // "select * from t" could write.
    DbError error;
    error.position = 7;
    error.text = "earlier";
    ASSERT_TRUE(CompileQuery("select * from t", error));
    EXPECT_EQ(error.position, 7);
    EXPECT_EQ(error.text, "earlier");
}

}  // namespace
}  // namespace mx::db

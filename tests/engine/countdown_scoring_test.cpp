/*
 * These table-driven tests cover the exam's countdown text and its result and scoring wording,
 * with SCOPED_TRACE naming the input of any failing case.
 */
#include <gtest/gtest.h>

#include "engine/countdown.h"
#include "engine/scoring.h"

namespace mx {
namespace {

// Minutes and seconds are not padded. A negative time carries its sign on each nonzero part: -61
// gives "-1:-1", while -59 gives "0:-59" because the minute part is zero.
TEST(CountdownTextTest, UnpaddedAndSignedPastTheDeadline) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {2700, "45:0"}, {125, "2:5"},   {59, "0:59"},  {60, "1:0"},    {0, "0:0"},
        {-1, "0:-1"},   {-59, "0:-59"}, {-60, "-1:0"}, {-61, "-1:-1"}, {-125, "-2:-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(CountdownText(c.seconds), c.text);
    }
}

// A score of 90 or more passes and 89 already fails. PointsPerRight(4) gives 2, while both 1 and 0
// give 1.
TEST(ScoringTextTest, PassMarkDecidesTheMessage) {
    struct Case {
        int score;
        const char* message;
    };
    const Case cases[] = {
        {100, "恭喜您考试过关,您的得分为:100分"},    {90, "恭喜您考试过关,您的得分为:90分"},
        {89, "对不起,您末通过考试,您的得分为:89分"}, {88, "对不起,您末通过考试,您的得分为:88分"},
        {0, "对不起,您末通过考试,您的得分为:0分"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(ResultMessage(c.score), c.message);
    }
    EXPECT_EQ(ScoreCaption(88), "本次得分:88分");
    EXPECT_EQ(PointsPerRight(4), 2);
    EXPECT_EQ(PointsPerRight(1), 1);
    EXPECT_EQ(PointsPerRight(0), 1);
}

}  // namespace
}  // namespace mx

#include "core/random_source.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

namespace mx {
namespace {

TEST(ClockSeededRandom, DrawsStayWithinTheBounds) {
    ClockSeededRandom random;
    random.ReseedFromClock();
    std::set<std::int32_t> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t value = random.Draw(1, 3);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 3);
        seen.insert(value);
    }
    // Both bounds are included.
    EXPECT_EQ(seen.size(), 3u);
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t value = random.Draw(1, 10000000);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 10000000);
    }
}

TEST(ClockSeededRandom, SingleValueAndReversedBounds) {
    ClockSeededRandom random;
    random.ReseedFromClock();
    EXPECT_EQ(random.Draw(5, 5), 5);
    EXPECT_EQ(random.Draw(-7, -7), -7);
    for (int i = 0; i < 100; ++i) {
        const std::int32_t value = random.Draw(3, 1);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 3);
    }
    random.Draw(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

TEST(ClockSeededRandom, EachReseedStartsAFreshSequence) {
    ClockSeededRandom random;
    auto draw_three = [&random] {
        random.ReseedFromClock();
        return std::vector<std::int32_t>{random.Draw(1, 10000000), random.Draw(1, 10000000),
                                         random.Draw(1, 10000000)};
    };
    const auto first = draw_three();
    const auto second = draw_three();
    EXPECT_NE(first, second);
}

}  // namespace
}  // namespace mx

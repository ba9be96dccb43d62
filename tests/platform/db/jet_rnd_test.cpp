#include "db/jet_rnd.h"

#include <gtest/gtest.h>

#include <array>

namespace mx::db {
namespace {

// Rnd's values are multiples of 2^-24 printed to 15 digits; 1e-7 tells any two apart.
constexpr double kPublishedTolerance = 1e-7;

TEST(JetRndTest, PositiveArgumentsGiveThePublishedSequence) {
    constexpr std::array<double, 10> kPublished = {
        0.705547511577606, 0.533424019813537, 0.579518616199493, 0.289562463760376,
        0.301948010921478, 0.774740099906921, 0.014017641544342, 0.76072359085083,
        0.814490020275115, 0.709037899971008};
    JetRnd rnd;
    for (std::size_t i = 0; i < kPublished.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(static_cast<double>(rnd.Next(1.0)), kPublished[i], kPublishedTolerance);
    }
}

TEST(JetRndTest, NegativeArgumentDependsOnItAlone) {
    JetRnd fresh;
    EXPECT_NEAR(static_cast<double>(fresh.Next(-10)), 0.3276443, kPublishedTolerance);
    EXPECT_NEAR(static_cast<double>(fresh.Next(-10)), 0.3276443, kPublishedTolerance);

    JetRnd used;
    used.Next(1.0);
    used.Next(-3.5);
    used.Next(2.0);
    EXPECT_EQ(used.Next(-10), fresh.Next(-10));
}

TEST(JetRndTest, ZeroRepeatsTheLastValue) {
    JetRnd rnd;
    const float value = rnd.Next(-10);
    EXPECT_EQ(rnd.Next(0), value);
    EXPECT_EQ(rnd.Next(0), value);
    // A positive argument continues from the reseeded state, not from the start.
    JetRnd fresh;
    EXPECT_NE(rnd.Next(1), fresh.Next(1));
}

TEST(JetRndTest, ZeroBeforeAnyDrawGivesTheInitialState) {
    JetRnd rnd;
    EXPECT_EQ(rnd.Next(0), 327680.0f / 16777216.0f);
}

TEST(JetRndTest, ArgumentIsRoundedToSingleFirst) {
    // -(2 + 1e-7) and -2 are the same single, so they reseed alike; -(1 + 1e-7) is not.
    JetRnd rnd;
    EXPECT_EQ(rnd.Next(-(2 + 1e-7)), rnd.Next(-2.0));
    EXPECT_NE(rnd.Next(-(1 + 1e-7)), rnd.Next(-1.0));
    // A negative argument too small for a single becomes -0, which counts as zero.
    const float last = rnd.Next(-5);
    EXPECT_EQ(rnd.Next(-1e-50), last);
}

TEST(JetRndTest, ValuesStayBelowOne) {
    JetRnd rnd;
    for (int id = 1; id <= 5000; ++id) {
        const float value = rnd.Next(0.9999999 - id);
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
    }
}

}  // namespace
}  // namespace mx::db

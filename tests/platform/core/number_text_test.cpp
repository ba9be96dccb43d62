/*
 * Tests NumberText. It writes integers as plain decimal digits and doubles in a general format of
 * up to thirteen significant digits with trailing zeros dropped. Very small or very large doubles
 * switch to exponent form with a signed three-digit exponent. Non-finite values come out as words.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace mx {
namespace {

// The int64 minimum is included because its magnitude has no int64 representation.
TEST(NumberTextInteger, WritesPlainDecimalDigits) {
    const struct {
        std::int64_t value;
        std::string text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-5, "-5"},
        {100, "100"},
        {1234567890123, "1234567890123"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberText(c.value), c.text);
    }
}

TEST(NumberTextInteger, ThirtyTwoBitValuesWriteTheSame) {
    EXPECT_EQ(NumberText(std::int32_t{-2147483647 - 1}), "-2147483648");
    EXPECT_EQ(NumberText(std::int32_t{37}), "37");
}

// Thirteen significant digits decide rounding: 2/3 rounds up in the last place to 0.6666666666667.
// 9999999999999 still fits in thirteen digits and is written in full. Negative zero loses its
// sign.
TEST(NumberTextDouble, FollowsThirteenDigitGeneralFormat) {
    const struct {
        double value;
        std::string text;
    } cases[] = {
        {1.0, "1"},
        {0.0, "0"},
        {-0.0, "0"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {0.0001, "0.0001"},
        {0.1234567, "0.1234567"},
        {1.0 / 3.0, "0.3333333333333"},
        {2.0 / 3.0, "0.6666666666667"},
        {9999999999999.0, "9999999999999"},
        {-9999999999999.0, "-9999999999999"},
        {123.456, "123.456"},
        // Seeds are whole numbers of ten-millionths.
        {1234567 / 10000000.0, "0.1234567"},
        {10000000 / 10000000.0, "1"},
        {5000000 / 10000000.0, "0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberText(c.value), c.text);
    }
}

// The switch to exponent form falls between 0.0001, which stays fixed, and 1e-5, and again at
// 1e13, while 9999999999999 stays fixed. Exponents always carry a sign and are padded to three
// digits, so 1e-5 is '1e-005'. Even the smallest subnormal keeps thirteen digits.
TEST(NumberTextDouble, ExponentHasSignAndThreeDigits) {
    const struct {
        double value;
        std::string text;
    } cases[] = {
        {0.0000012, "1.2e-006"},
        {-0.0000012, "-1.2e-006"},
        {1e-5, "1e-005"},
        {0.00001234, "1.234e-005"},
        {1 / 10000000.0, "1e-007"},
        {25 / 10000000.0, "2.5e-006"},
        {1e13, "1e+013"},
        {-1e13, "-1e+013"},
        {123456789012345.0, "1.234567890123e+014"},
        {1e20, "1e+020"},
        {1e100, "1e+100"},
        {1e300, "1e+300"},
        {1e-300, "1e-300"},
        {4.9406564584124654e-324, "4.940656458412e-324"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberText(c.value), c.text);
    }
}

TEST(NumberTextDouble, NonFiniteValuesDoNotTrap) {
    EXPECT_EQ(NumberText(std::numeric_limits<double>::quiet_NaN()), "nan");
    EXPECT_EQ(NumberText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(NumberText(-std::numeric_limits<double>::infinity()), "-inf");
}

}  // namespace
}  // namespace mx

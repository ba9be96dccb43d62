// The text rules under a locale that writes a decimal comma: the exam program runs in the
// user's locale, and the texts built from numbers become SQL and captions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/number_text.h"
#include "core/text_rules.h"
#include "support/comma_locale.h"

namespace mx {
namespace {

// Values whose texts carry a decimal point or an exponent, and seeds of every size.
std::vector<double> SampleDoubles() {
    std::vector<double> values = {0.6014128, -1.5,   0.0001, 0.0000012, 1.0 / 3.0, 123.456,
                                  1e13,      1e-300, 1e300,  -2.5e-7,   0.5,       1.0};
    // The seed steps by 99991 from 1 and stays at or below 10000000, which gives 101 seeds; each
    // is divided by 10000000, so its value lies in (0, 1].
    for (std::int32_t seed = 1; seed <= 10000000; seed += 99991)
        values.push_back(seed / 10000000.0);
    return values;
}

std::vector<std::string> Texts(const std::vector<double>& values) {
    std::vector<std::string> texts;
    for (const double value : values)
        texts.push_back(NumberText(value));
    return texts;
}

TEST(CommaLocale, NumberTextWritesTheSameTexts) {
    const std::vector<double> values = SampleDoubles();
    // These texts are written before the CommaLocaleScope exists, so they hold what NumberText
    // gives in the starting locale, and the comparison below needs no list of expected texts.
    const std::vector<std::string> in_c = Texts(values);
    const test::CommaLocaleScope comma;
    // A system that cannot make the comma locale fails here, so the checks below cannot pass
    // without it.
    ASSERT_EQ(comma.Error(), "");
    EXPECT_EQ(NumberText(0.6014128), "0.6014128");
    // Under the comma locale the exponent is still written with a point and three digits.
    EXPECT_EQ(NumberText(0.0000012), "1.2e-006");
    EXPECT_EQ(NumberText(std::int64_t{-1234567}), "-1234567");
    const std::vector<std::string> in_comma = Texts(values);
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(in_comma[i], in_c[i]) << "value " << i;
}

TEST(CommaLocale, TextNumberAndTextIntegerReadThePoint) {
    const test::CommaLocaleScope comma;
    ASSERT_EQ(comma.Error(), "");
    // A comma is not taken as a decimal separator: reading "1,5" stops at the comma and gives 1.
    // Full-width digits and a full-width point are read like their ASCII forms.
    const struct {
        const char* name;
        std::string text;
        double value;
    } numbers[] = {
        {"seed", "0.6014128", 0.6014128},       {"exponent", "1.2e-006", 0.0000012},
        {"full-width fraction", "１．５", 1.5}, {"comma ends the number", "1,5", 1},
        {"point first", "-.25", -0.25},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(TextNumber(c.text), c.value);
    }
    // Reading stops at the point, so "1.234" gives 1, not 1234.
    EXPECT_EQ(TextInteger("1.234"), 1);
    EXPECT_EQ(TextInteger("-1234"), -1234);
}

TEST(CommaLocale, DateTimeTextWritesTheSameTexts) {
    // The values cover midnight, noon, one second past midnight, a time before the epoch and
    // -657434, the first day of year 100, so both the date and the time-of-day parts are written.
    const std::vector<DateTime> values = {0.0, 45292.5, MakeDateTime(2024, 1, 1, 0, 0, 1), -1.25,
                                          -657434.0};
    std::vector<std::string> in_c;
    for (const DateTime value : values)
        in_c.push_back(DateTimeText(value));
    const test::CommaLocaleScope comma;
    ASSERT_EQ(comma.Error(), "");
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(DateTimeText(values[i]), in_c[i]) << in_c[i];
}

}  // namespace
}  // namespace mx

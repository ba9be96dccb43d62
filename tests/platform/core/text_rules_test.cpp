#include "core/text_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "gbk_to_utf8.h"

namespace mx {
namespace {

using test::GbkToUtf8;

TEST(FoldFullWidth, FoldsTheFullWidthCodesOnly) {
    const struct {
        const char* name;
        std::string text;
        std::string folded;
    } cases[] = {
        {"digits", "１２", "12"},
        {"signs", "－３＋", "-3+"},
        {"first and last of the A3 row", "！￣", "!~"},
        {"letters", "ＡＺａｚ", "AZaz"},
        {"full stop", "１．５", "1.5"},
        {"ideographic space", "\u3000", " "},
        {"wave dash", "～", "~"},
        {"stars", "☆★", "**"},
        {"mixed", "第１题：ａ", "第1题:a"},
        {"unchanged chinese", "中文", "中文"},
        {"unchanged ascii", "abc 12", "abc 12"},
        {"outside gbk", "😀", "😀"},
        {"not utf-8",
         "\xFF"
         "１",
         "\xFF"
         "1"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FoldFullWidth(c.text), c.folded);
    }
}

TEST(FoldFullWidth, EveryCodeOfTheRuleFoldsAsTheConverterReadsIt) {
    std::vector<std::pair<std::string, char>> codes = {
        {"\xA1\xA1", ' '}, {"\xA1\xAB", '~'}, {"\xA1\xEE", '*'}, {"\xA1\xEF", '*'}};
    for (int trail = 0xA1; trail <= 0xFE; ++trail)
        codes.push_back(
            {std::string{'\xA3', static_cast<char>(trail)}, static_cast<char>(trail - 0x80)});
    for (const auto& [gbk, ascii] : codes) {
        SCOPED_TRACE(testing::PrintToString(gbk));
        EXPECT_EQ(FoldFullWidth(GbkToUtf8(gbk)), std::string(1, ascii));
    }
    // The full-width dollar sign has no two-byte GBK code, so it is not folded.
    EXPECT_EQ(FoldFullWidth("\uFF04"), "\uFF04");
}

TEST(TextNumber, ReadsTheLongestLeadingNumber) {
    const struct {
        const char* name;
        std::string text;
        double value;
    } cases[] = {
        {"empty", "", 0},
        {"integer", "12", 12},
        {"negative", "-7", -7},
        {"plus sign", "+7", 7},
        {"zero", "0", 0},
        {"leading blanks", "  12", 12},
        {"leading tab and newline", "\t\n12", 12},
        {"ideographic space", "\u300012", 12},
        {"full-width digits", "１２", 12},
        {"full-width minus", "－３", -3},
        {"full-width fraction", "１．５", 1.5},
        {"trailing letters", "12abc", 12},
        {"letters only", "abc", 0},
        {"sign only", "-", 0},
        {"plus only", "+", 0},
        {"point only", ".", 0},
        {"sign and point", "-.", 0},
        {"blank after sign", "- 5", 0},
        {"fraction", "3.25", 3.25},
        {"point first", ".5", 0.5},
        {"negative point first", "-.5", -0.5},
        {"trailing point", "5.", 5},
        {"second point", "1.2.3", 1.2},
        {"exponent", "1e3", 1000},
        {"upper-case negative exponent", "1E-2", 0.01},
        {"exponent form of seeds", "1.2e-006", 0.0000012},
        {"exponent without digits", "1e", 1},
        {"exponent sign without digits", "1e+", 1},
        {"full-width exponent", "１ｅ２", 100},
        {"hexadecimal is not read", "0x10", 0},
        {"infinity word is not read", "inf", 0},
        {"nan word is not read", "nan", 0},
        {"comma ends", "1,5", 1},
        {"blank ends", "12 34", 12},
        {"chinese after", "37题", 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(TextNumber(c.text), c.value);
    }
}

TEST(TextNumber, OutOfRangeExponents) {
    EXPECT_EQ(TextNumber("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(TextNumber("-1e999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(TextNumber("1e-999"), 0.0);
}

TEST(TextInteger, ReadsSignAndDigits) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        const char* name;
        std::string text;
        std::int64_t value;
    } cases[] = {
        {"empty", "", 0},
        {"checked boxes", "1234", 1234},
        {"leading blanks", "  -12", -12},
        {"ideographic space", "\u30007", 7},
        {"plus sign", "+5", 5},
        {"fraction stops", "12.9", 12},
        {"full-width digits", "１２", 12},
        {"full-width minus", "－３", -3},
        {"letters", "abc", 0},
        {"sign only", "-", 0},
        {"trailing letters", "12abc", 12},
        {"largest", "9223372036854775807", kMax},
        {"smallest", "-9223372036854775808", kMin},
        {"too large saturates", "99999999999999999999", kMax},
        {"too small saturates", "-99999999999999999999", kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextInteger(c.text), c.value);
    }
}

TEST(TruncateToInt32, TruncatesTowardZeroAndSaturates) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        std::int32_t truncated;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0.0, 0},
        {-0.0, 0},
        {0.999999, 0},
        {-0.5, 0},
        {2147483647.9, kMax},
        {-2147483648.9, kMin},
        {3e9, kMax},
        {-3e9, kMin},
        {kInf, kMax},
        {-kInf, kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TruncateToInt32(c.value), c.truncated);
    }
}

TEST(FindText, GivesTheOneBasedGbkBytePosition) {
    const struct {
        const char* name;
        std::string haystack;
        std::string needle;
        int position;
    } cases[] = {
        {"first", "abc", "a", 1},
        {"middle", "abc", "b", 2},
        {"longer needle", "abcabc", "ca", 3},
        {"absent", "abc", "d", -1},
        {"case matters", "ABC", "b", -1},
        {"needle longer than text", "ab", "abc", -1},
        {"bytes before count two per chinese character", "中文b", "b", 5},
        {"chinese needle", "x中", "中", 2},
        {"answer digits", "134", "3", 2},
        // 丂 is 0x81 0x40 in GBK: its second byte is '@'.
        {"trail byte equal to the needle", "丂", "@", -1},
        {"needle after such a character", "丂@", "@", 3},
        {"needle before such a character", "@丂", "@", 1},
        // 中中 is D6 D0 D6 D0; 兄 is D0 D6, which straddles the two characters.
        {"double-byte needle across characters", "中中", "兄", -1},
        {"double-byte needle at a boundary", "中兄", "兄", 3},
        {"empty needle", "abc", "", 1},
        {"empty needle in empty text", "", "", -1},
        {"empty text", "", "a", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindText(c.haystack, c.needle), c.position);
        EXPECT_EQ(ContainsText(c.haystack, c.needle), c.position > 0);
    }
}

}  // namespace
}  // namespace mx

// The characters check takes for GBK without the converter are all GBK indeed.
#include <gtest/gtest.h>

#include "core/gbk_conversion.h"
#include "gbk_ranges.h"

namespace mx::tools::test {
namespace {

// Encodes one code point as UTF-8: 1 byte below 0x80, 2 below 0x800, 3 below 0x10000, else 4. For
// example, U+4E2D gives E4 B8 AD.
std::string Utf8Of(char32_t c) {
    std::string text;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

TEST(SurelyGbk, EveryCharacterItTakesTheConverterTakesToo) {
    int taken = 0;
    // Every code point from 1 to U+10FFFF is tried; surrogates are skipped because they have no
    // UTF-8 form.
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::string text = Utf8Of(c);
        if (!SurelyGbk(text))
            continue;
        ++taken;
        EXPECT_TRUE(Utf8ToGbkStrict(text).has_value()) << std::hex << static_cast<int>(c);
    }
    // Requiring more than 20000 taken characters keeps a near-empty check from passing the loop
    // trivially.
    EXPECT_GT(taken, 20000);
}

TEST(SurelyGbk, OtherTextIsLeftToTheConverter) {
    // Empty text counts as taken. A cut sequence, or any character outside the taken set, is
    // refused, even when GBK holds it.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},          {"驾驶机动车，遇到“行人”：减速。", true},
        {"泰文ก字", false},  {"考试한", false},
        {"\xE4\xB8", false},  // a cut sequence
        {"…", false},         // in GBK, but not among the characters taken without asking
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SurelyGbk(text), expected) << text;
}

}  // namespace
}  // namespace mx::tools::test

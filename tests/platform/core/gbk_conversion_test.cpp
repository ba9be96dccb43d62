/*
 * Checks conversion between UTF-8 and GBK in both directions against tables of cases. It also runs
 * a long round trip, tests the strict variants that refuse the whole input when any character
 * fails, and tests the UTF-8 validity check. GbkToUtf8 is taken from the test namespace by a
 * using-declaration. The GBK-to-UTF-8 cases therefore pin down how that iconv helper reads broken
 * input: each byte it cannot read becomes U+FFFD, and reading resumes at the next byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/gbk_conversion.h"
#include "gbk_to_utf8.h"

namespace mx {
namespace {

using test::GbkToUtf8;

// This direction loses data rather than failing. A character GBK lacks, a byte that is not UTF-8,
// and a sequence cut off at the end each become one '?'. So 'a😀b' gives 'a?b': the four-byte emoji
// collapses to a single byte.
TEST(GbkConversion, Utf8ToGbk) {
    const struct {
        const char* name;
        std::string utf8;
        std::string gbk;
    } cases[] = {
        {"empty", "", ""},
        {"ascii", "Abc 1!", "Abc 1!"},
        {"chinese", "中文", "\xD6\xD0\xCE\xC4"},
        {"gbk extension", "丂", "\x81\x40"},
        {"ideographic space", "\u3000", "\xA1\xA1"},
        {"full-width digit", "１", "\xA3\xB1"},
        {"not in gbk", "a😀b", "a?b"},
        {"invalid utf-8 byte",
         "a\xFF"
         "b",
         "a?b"},
        {"truncated sequence", "a\xE4\xB8", "a?"},
    };
    for (const auto& c : cases) {
        // All cases share one EXPECT, so the trace labels any failure with the case name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk);
    }
}

// Each unreadable byte becomes the three UTF-8 bytes of U+FFFD. A lead byte with nothing after it
// is replaced too, not dropped.
TEST(GbkConversion, GbkToUtf8) {
    const struct {
        const char* name;
        std::string gbk;
        std::string utf8;
    } cases[] = {
        {"empty", "", ""},
        {"ascii", "Abc 1!", "Abc 1!"},
        {"chinese", "\xD6\xD0\xCE\xC4", "中文"},
        {"gbk extension", "\x81\x40", "丂"},
        {"invalid byte",
         "a\xFF"
         "b",
         "a\uFFFD"
         "b"},
        {"lead byte at the end", "a\xD6", "a\uFFFD"},
        // The ASCII byte after a broken lead byte is kept.
        {"lead byte before ascii", "\x81 x", "\uFFFD x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
    }
}

// Each repeat holds three two-byte GBK characters and one ASCII digit, so it is 7 GBK bytes and
// 2000 repeats give 14000. Read back, that is 20000 UTF-8 bytes, so the helper's 256-byte buffer
// fills and is refilled many times.
TEST(GbkConversion, LongTextsRoundTrip) {
    std::string utf8;
    for (int i = 0; i < 2000; ++i)
        utf8 += "题目ａ1";
    const std::string gbk = Utf8ToGbk(utf8);
    EXPECT_EQ(gbk.size(), 2000u * 7u);
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

// The strict variants return nullopt instead of substituting. An unmappable emoji, a byte that is
// not UTF-8, an unreadable GB18030 byte, or a lead byte cut off at the end each refuse the whole
// input. Empty input gives an empty string, not nullopt.
TEST(GbkConversion, StrictConversionsRefuseWhatTheyCannotConvert) {
    EXPECT_EQ(Utf8ToGbkStrict("中a"), std::optional<std::string>("\xD6\xD0"
                                                                 "a"));
    EXPECT_EQ(Utf8ToGbkStrict(""), std::optional<std::string>(""));
    EXPECT_EQ(Utf8ToGbkStrict("a😀"), std::nullopt);
    EXPECT_EQ(Utf8ToGbkStrict("a\xFF"), std::nullopt);

    EXPECT_EQ(Gb18030ToUtf8Strict("\xD6\xD0"), std::optional<std::string>("中"));
    // Four-byte GB18030 reaches beyond the Basic Multilingual Plane.
    EXPECT_EQ(Gb18030ToUtf8Strict("\x90\x30\x81\x30"), std::optional<std::string>("\U00010000"));
    EXPECT_EQ(Gb18030ToUtf8Strict("\xFF"), std::nullopt);
    EXPECT_EQ(Gb18030ToUtf8Strict("a\xD6"), std::nullopt);
}

// The false cases look like UTF-8 but are rejected: an overlong NUL, a UTF-16 surrogate, a code
// point past U+10FFFF, and a truncated sequence. The GBK bytes show that GBK text is told apart
// from UTF-8.
TEST(GbkConversion, IsValidUtf8) {
    const struct {
        const char* name;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"empty", "", true},
        {"ascii", "abc", true},
        {"chinese", "中文", true},
        {"four bytes", "😀", true},
        {"overlong nul", "\xC0\x80", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"truncated", "\xE4\xB8", false},
        {"lone continuation", "\x80", false},
        {"gbk bytes", "\xD6\xD0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    }
}

}  // namespace
}  // namespace mx

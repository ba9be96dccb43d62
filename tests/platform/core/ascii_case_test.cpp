/*
 * Checks that AsciiLower and SameIgnoringAsciiCase change only the bytes A to Z. Multibyte text,
 * embedded zero bytes and other letters are left as they are, and the comparison gives the same
 * answer whichever way round its arguments come.
 */
#include "core/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

namespace mx {
namespace {

TEST(AsciiCase, FoldsAsciiLettersOnly) {
    EXPECT_EQ(AsciiLower("ShiTi_ID9"), "shiti_id9");
    EXPECT_EQ(AsciiLower("图片\\PIC.JPG"), "图片\\pic.jpg");
    // Bytes of other letters stay, whatever case they have in Unicode.
    EXPECT_EQ(AsciiLower("ÄÖ"), "ÄÖ");
    // The length 3 keeps the zero byte inside the string, so the test sees folding carry on past
    // it.
    EXPECT_EQ(AsciiLower(std::string("A\0B", 3)), std::string("a\0b", 3));
    EXPECT_EQ(AsciiLower(""), "");
}

TEST(AsciiCase, SameNameIgnoringAsciiCase) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // '[' and '{' differ by 32, as 'Z' and 'z' do, and so do '@' and '`', so these pairs catch a
    // fold that flips that bit outside the letters.
    const Case cases[] = {
        {"explainid", "ExplainID", true},
        {"shiti", "shiti", true},
        {"", "", true},
        {"题目A", "题目a", true},
        {"shiti", "shiti ", false},
        {"shiti", "shit", false},
        {"[", "{", false},
        {"@", "`", false},
        {"Ä", "ä", false},
        {"id", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(SameIgnoringAsciiCase(c.a, c.b), c.same);
        EXPECT_EQ(SameIgnoringAsciiCase(c.b, c.a), c.same);
    }
}

}  // namespace
}  // namespace mx

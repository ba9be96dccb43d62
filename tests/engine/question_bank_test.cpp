/*
 * Tests the helpers that turn answer codes into text and back. A code is a decimal number whose
 * digits 1 to 4 name options A to D. A true/false answer is right only as 1. Ticked boxes become
 * digits in box order.
 */
#include "engine/question_bank.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace mx {
namespace {

struct LettersCase {
    const char* name;
    AnswerCode code;
    const char* letters;
};

// Letters always come out in A to D order whatever order the digits are in: 431 gives ACD. Digits
// 5 to 8 add nothing, -12 still gives AB, and the repeated digit in 11 gives one A.
TEST(AnswerLettersTest, FollowLetterOrderNotDigitOrder) {
    const LettersCase cases[] = {
        {"unanswered", 0, ""},        {"single_b", 2, "B"},
        {"single_d", 4, "D"},         {"multi_134", 134, "ACD"},
        {"multi_24", 24, "BD"},       {"stored_out_of_order", 431, "ACD"},
        {"all_four", 1234, "ABCD"},   {"other_digits_add_nothing", 5678, ""},
        {"negative_code", -12, "AB"}, {"repeated_digit", 11, "A"},
    };
    for (const LettersCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnswerLetters(c.code), c.letters);
    }
}

TEST(JudgementTextTest, OnlyOneIsRight) {
    EXPECT_EQ(JudgementText(1), "对");
    for (AnswerCode code : {0, 2, 3, -1, 12}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(JudgementText(code), "错");
    }
}

struct ChecksCase {
    const char* name;
    std::array<bool, 4> ticked;
    AnswerCode code;
};

// Digits follow box order, so the first and third boxes give 13, and no box ticked gives 0.
TEST(ChecksToAnswerTest, DigitsInBoxOrder) {
    const ChecksCase cases[] = {
        {"none", {false, false, false, false}, 0},
        {"first_and_third", {true, false, true, false}, 13},
        {"one_three_four", {true, false, true, true}, 134},
        {"second_only", {false, true, false, false}, 2},
        {"all", {true, true, true, true}, 1234},
        {"fourth_only", {false, false, false, true}, 4},
    };
    for (const ChecksCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChecksToAnswer(c.ticked), c.code);
    }
}

TEST(AnswerNamesOptionTest, ContainsTheDigit) {
    EXPECT_TRUE(AnswerNamesOption(134, 1));
    EXPECT_FALSE(AnswerNamesOption(134, 2));
    EXPECT_TRUE(AnswerNamesOption(134, 3));
    EXPECT_TRUE(AnswerNamesOption(134, 4));
    EXPECT_FALSE(AnswerNamesOption(0, 1));
    // Only digits 1 to 4 can name an option, so 5 does not name a fifth option, and code 0 names
    // no option at all.
    EXPECT_FALSE(AnswerNamesOption(5, 5));
}

}  // namespace
}  // namespace mx

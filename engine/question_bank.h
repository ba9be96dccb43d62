#pragma once
// The question bank's answer encoding and the texts the review derives from it.
#include <array>
#include <cstdint>
#include <string>

namespace mx {

// The `type` column of `shiti`.
enum QuestionType : std::int32_t {
    kTrueFalse = 0,
    kSingleChoice = 1,
    kMultipleChoice = 2,
};

// 0: not answered. TrueFalse: 1 "正确", 2 "错误". SingleChoice: 1..4.
// MultipleChoice: the chosen option numbers as ascending decimal digits (134).
using AnswerCode = std::int32_t;

// The letters of options 1..4, as the answer review and the quick-answer buttons show them.
inline constexpr std::array<const char*, 4> kOptionLetters = {"A", "B", "C", "D"};

// "A".."D" for each of the digits 1..4 found in the code's decimal text, in letter
// order; other digits add nothing, so 0 gives "" and 431 gives "ACD".
std::string AnswerLetters(AnswerCode code);

// "对" for 1, "错" for anything else.
std::string JudgementText(AnswerCode code);

// The code of the ticked check boxes 1..4: the digits of the ticked ones in box
// order, read as an integer ("" reads as 0).
AnswerCode ChecksToAnswer(const std::array<bool, 4>& ticked);

// Whether the stored answer `code` ticks option `option` (1..4) of a multiple-choice
// question: its decimal text contains that digit.
bool AnswerNamesOption(AnswerCode code, int option);

}  // namespace mx

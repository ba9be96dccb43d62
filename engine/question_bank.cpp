/*
 * Converts answer codes, read as decimal digit text, to and from option letters, judgement words
 * and tick sets, with kDigits giving the digit for each option position.
 */
#include "engine/question_bank.h"

#include "core/number_text.h"
#include "core/text_rules.h"

namespace mx {

namespace {
constexpr std::array<const char*, 4> kDigits = {"1", "2", "3", "4"};
}  // namespace

std::string AnswerLetters(AnswerCode code) {
    const std::string digits = NumberText(code);
    std::string letters;
    for (std::size_t k = 0; k < kDigits.size(); ++k) {
        // Each digit is tested for presence only, so repeated or unordered digits still give each
        // letter once, in A–D order.
        if (ContainsText(digits, kDigits[k]))
            letters += kOptionLetters[k];
    }
    return letters;
}

std::string JudgementText(AnswerCode code) {
    return code == 1 ? "对" : "错";
}

AnswerCode ChecksToAnswer(const std::array<bool, 4>& ticked) {
    std::string digits;
    for (std::size_t k = 0; k < ticked.size(); ++k) {
        if (ticked[k])
            digits += kDigits[k];
    }
    // Ticks on boxes 1 and 3 give "13", stored as 13.
    return static_cast<AnswerCode>(TextInteger(digits));
}

bool AnswerNamesOption(AnswerCode code, int option) {
    if (option < 1 || option > 4)
        return false;
    return ContainsText(NumberText(code), kDigits[static_cast<std::size_t>(option - 1)]);
}

}  // namespace mx

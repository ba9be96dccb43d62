/*
 * Checks a question's stored answer against its scored type: type 0 needs 1 or 2, type 1 needs 1
 * to 4, and type 2 needs strictly ascending digits from 1 to 4. Each bad answer becomes one
 * finding, quoting the stored value and giving a fix. For a multiple-choice answer whose digits
 * are all in range, the fix is the sorted, deduplicated digit string.
 */
#include "bank_lint_state.h"

#include <algorithm>

#include "finding_words.h"
#include "tool_locale.h"

namespace mx::tools {
namespace {

// Users' answers list the ticked options' digits in ascending order, so a stored
// answer in any other form can never match.
std::string InvalidAnswer(const std::string& text, std::int64_t question_type) {
    return Fill(Translate("the answer {answer} is not valid for a {kind} question"),
                {{"answer", text}, {"kind", QuestionTypeName(question_type)}});
}

}  // namespace

using lint::RowPlace;

void BankLinter::State::CheckAnswer(const RowPlace& where, std::int64_t question_type,
                                    const db::Value& value) {
    if (std::holds_alternative<db::Null>(value)) {
        // The program reads an empty answer as 0, which is also an unanswered question.
        Add("shiti", where,
            Translate("the answer is empty, which the program reads as 0: the question counts "
                      "as right when it is left unanswered and wrong whenever it is answered"),
            Translate("write the correct answer"));
        return;
    }
    const auto number = lint::IntegerOf(value);
    // The value is formatted as a Double whatever the column's kind, so the finding quotes the
    // stored value itself.
    const std::string text = db::ValueText(value, db::ColumnType::Double);
    // A non-integer answer gives an empty optional, which compares unequal to both 1 and 2, so it
    // is reported too.
    if (question_type == 0 && (number != 1 && number != 2)) {
        Add("shiti", where, InvalidAnswer(text, question_type),
            Translate("write 1 (the first option, true) or 2 (the second option, false)"));
    } else if (question_type == 1 && (!number || *number < 1 || *number > 4)) {
        Add("shiti", where, InvalidAnswer(text, question_type),
            Translate("write 1 to 4 for option A to D"));
    } else if (question_type == 2) {
        // No other type reaches here, since ScoredType passes only 0, 1 or 2.
        CheckMultipleAnswer(where, text, number);
    }
}

void BankLinter::State::CheckMultipleAnswer(const RowPlace& where, const std::string& text,
                                            std::optional<std::int64_t> number) {
    // Zero, negative or non-integer answers give no digits, so both flags start false and the
    // generic finding follows. Example: 312 is in range but not ascending.
    const std::string digits = number && *number > 0 ? std::to_string(*number) : "";
    bool ascending = !digits.empty();
    bool in_range = !digits.empty();
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (digits[i] < '1' || digits[i] > '4')
            in_range = false;
        // Equal neighbours also fail, so 113 is rejected as well as 31.
        if (i > 0 && digits[i] <= digits[i - 1])
            ascending = false;
    }
    if (ascending && in_range)
        return;
    if (in_range) {
        // Example: 3214 sorts to 1234, and 1134 sorts and dedups to 134, which is the fix offered.
        std::string fixed = digits;
        std::sort(fixed.begin(), fixed.end());
        fixed.erase(std::unique(fixed.begin(), fixed.end()), fixed.end());
        Add("shiti", where,
            Fill(Translate("the answer {answer} is not valid for a multiple-choice question "
                           "(its digits must be strictly ascending)"),
                 {{"answer", text}}),
            Fill(Translate("write {answer}"), {{"answer", fixed}}));
    } else {
        // Digits outside 1 to 4, as in 15, or no digits, as for 0, get the generic message, since
        // no reordering repairs them.
        Add("shiti", where, InvalidAnswer(text, 2),
            Translate("write the digits 1 to 4 of the right options in ascending order, such "
                      "as 134"));
    }
}

}  // namespace mx::tools

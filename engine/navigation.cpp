#include "engine/navigation.h"

#include <array>
#include <cstdint>

#include "core/text_rules.h"
#include "engine/countdown.h"
#include "engine/exam_display.h"
#include "engine/load_paper.h"
#include "engine/paper.h"
#include "engine/program.h"
#include "engine/question_bank.h"

namespace mx {

namespace {

std::int32_t TextQuestionNumber(const std::string& text) {
    return TruncateToInt32(TextNumber(text));
}

// Every navigation ends the same way: the stored answer is re-checked and, after
// submission, the verdict is shown for the question now current.
void FinishMove(Program& program, std::int32_t number) {
    RestoreSelection(program, number);
    if (program.ExamMode == kReviewing)
        ShowVerdict(program, program.CurrentQuestion - 1);
}

void StoreChecks(Program& program) {
    std::array<bool, 4> ticked{};
    for (int k = 0; k < 4; ++k) {
        ticked[static_cast<std::size_t>(k)] = program.view->OptionTicked(k + 1);
    }
    program.Answers[program.CurrentQuestion - 1] = ChecksToAnswer(ticked);
}

void CheckOnlyRadio(Program& program, int option) {
    for (int k = 1; k <= 4; ++k) {
        program.view->SetRadioChecked(k, k == option);
    }
}

// 1..4 for the captions "A".."D", tested in that order; 0 for any other caption.
int LetterOption(const std::string& caption) {
    for (int k = 0; k < 4; ++k) {
        if (caption == kOptionLetters[static_cast<std::size_t>(k)])
            return k + 1;
    }
    return 0;
}

}  // namespace

void SelectFromSheet(Program& program, const std::string& caption) {
    const std::int32_t n = TextQuestionNumber(caption);
    ShowQuestion(program, n - 1);
    FocusSheetButton(program, n);
    program.CurrentQuestion = n;
    FinishMove(program, n);
}

void GoPrevious(Program& program) {
    if (!(program.CurrentQuestion >= 2 && ReachableSize(program) >= program.CurrentQuestion))
        return;
    // Focusing the previous button is what makes the previous question current.
    FocusSheetButton(program, program.CurrentQuestion - 1);
    ShowQuestion(program, program.CurrentQuestion - 1);
    FinishMove(program, program.CurrentQuestion);
}

void GoNext(Program& program) {
    if (!(program.CurrentQuestion > 0 && program.CurrentQuestion < ReachableSize(program)))
        return;
    FocusSheetButton(program, program.CurrentQuestion + 1);
    ShowQuestion(program, program.CurrentQuestion - 1);
    FinishMove(program, program.CurrentQuestion);
}

void JumpTo(Program& program, const std::string& text) {
    const std::int32_t b = TextQuestionNumber(text);
    if (!(b >= 1 && b <= ReachableSize(program)))
        return;
    FocusSheetButton(program, b);
    ShowQuestion(program, b - 1);
    program.CurrentQuestion = b;
    FinishMove(program, b);
}

void RecordRadio(Program& program, const std::string& tag) {
    if (program.ExamMode != kAnswering)
        return;
    program.Answers[program.CurrentQuestion - 1] = TextQuestionNumber(tag);
    AutoAdvance(program);
}

void RecordChecks(Program& program) {
    if (program.ExamMode != kAnswering)
        return;
    StoreChecks(program);
}

void RecordJudge(Program& program, const std::string& caption) {
    if (program.ExamMode != kAnswering)
        return;
    const bool right = caption == "正确";
    program.view->SetRadioChecked(1, right);
    program.view->SetRadioChecked(2, !right);
    program.Answers[program.CurrentQuestion - 1] = right ? 1 : 2;
    AutoAdvance(program);
}

void RecordLetter(Program& program, const std::string& caption) {
    if (program.ExamMode != kAnswering)
        return;
    const int option = LetterOption(caption);
    if (program.CurrentType == kSingleChoice) {
        if (option == 0)
            return;
        CheckOnlyRadio(program, option);
        program.Answers[program.CurrentQuestion - 1] = option;
        AutoAdvance(program);
        return;
    }
    // A multiple choice stays on screen: the user may still tick further letters.
    if (option != 0)
        program.view->SetOptionTicked(option, !program.view->OptionTicked(option));
    StoreChecks(program);
}

void AutoAdvance(Program& program) {
    if (!program.view->AutoAdvanceOn())
        return;
    if (!(program.CurrentQuestion < ReachableSize(program)))
        return;
    FocusSheetButton(program, program.CurrentQuestion + 1);
    ShowQuestion(program, program.CurrentQuestion - 1);
    // The stored answer is shown as GoNext shows it: a multiple choice shown blank would
    // lose its earlier options at the next tick, which records only what is checked.
    RestoreSelection(program, program.CurrentQuestion);
}

void StartNewPaper(Program& program) {
    const std::int32_t profile = program.ProfileCode;
    LoadPaper(program);
    const int count = ProfileQuestionCount(profile);
    for (int i = 1; i <= count; ++i) {
        program.Answers[i - 1] = 0;
        // A 50-question "km1" paper built a sheet of two rows: the rest were never made.
        if (i <= program.SheetSize)
            program.view->ApplySheetLook(i, SheetLook::Plain);
    }
    ShowQuestion(program, 0);
    program.CurrentQuestion = 1;
    FocusSheetButton(program, 1);
    program.ExamMode = kAnswering;
    ApplyModeLayout(program);
    StartCountdown(program);
}

}  // namespace mx

#include "engine/navigation.h"

#include <array>
#include <cstdint>

#include "core/text_rules.h"
#include "engine/countdown.h"
#include "engine/load_paper.h"
#include "engine/paper.h"
#include "engine/program.h"
#include "engine/question_bank.h"
#include "toolkit/toolkit.h"

namespace mx {

namespace {

std::int32_t TextQuestionNumber(const std::string& text) {
    return TruncateToInt32(TextNumber(text));
}

// Every navigation ends the same way: the stored answer is re-checked and, after
// submission, the verdict is shown for the question now current.
void FinishMove(Program& program, std::int32_t number) {
    program.views->RestoreSelection(number);
    if (program.ExamMode == kReviewing)
        program.views->ShowVerdict(program.CurrentQuestion - 1);
}

void StoreChecks(Program& program) {
    std::array<bool, 4> ticked{};
    for (int k = 0; k < 4; ++k) {
        ticked[static_cast<std::size_t>(k)] =
            program.toolkit.GetInt(program.OptionChecks[k], tk::prop::kCheckState) == 1;
    }
    program.Answers[program.CurrentQuestion - 1] = ChecksToAnswer(ticked);
}

void CheckOnlyRadio(Program& program, int option) {
    for (int k = 1; k <= 4; ++k) {
        program.toolkit.SetInt(program.OptionRadios[k - 1], tk::prop::kCheckState,
                               k == option ? 1 : 0);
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

void SelectFromSheet(Program& program, tk::ControlRef button) {
    const std::int32_t n =
        TextQuestionNumber(program.toolkit.GetText(button, tk::prop::kSuperCaption));
    program.views->ShowQuestion(n - 1);
    program.views->FocusSheetButton(button);
    program.CurrentQuestion = n;
    FinishMove(program, n);
}

void GoPrevious(Program& program) {
    if (!(program.CurrentQuestion >= 2 && ReachableSize(program) >= program.CurrentQuestion))
        return;
    // Focusing the previous button is what makes the previous question current.
    program.views->FocusSheetButton(program.SheetButtons[program.CurrentQuestion - 2]);
    program.views->ShowQuestion(program.CurrentQuestion - 1);
    FinishMove(program, program.CurrentQuestion);
}

void GoNext(Program& program) {
    if (!(program.CurrentQuestion > 0 && program.CurrentQuestion < ReachableSize(program)))
        return;
    program.views->FocusSheetButton(program.SheetButtons[program.CurrentQuestion]);
    program.views->ShowQuestion(program.CurrentQuestion - 1);
    FinishMove(program, program.CurrentQuestion);
}

void JumpTo(Program& program, const std::string& text) {
    const std::int32_t b = TextQuestionNumber(text);
    if (!(b >= 1 && b <= ReachableSize(program)))
        return;
    program.views->FocusSheetButton(program.SheetButtons[b - 1]);
    program.views->ShowQuestion(b - 1);
    program.CurrentQuestion = b;
    FinishMove(program, b);
}

void RecordRadio(Program& program, tk::ControlRef radio) {
    if (program.ExamMode != kAnswering)
        return;
    program.Answers[program.CurrentQuestion - 1] =
        TextQuestionNumber(program.toolkit.GetText(radio, tk::prop::kTag));
    AutoAdvance(program);
}

void RecordChecks(Program& program) {
    if (program.ExamMode != kAnswering)
        return;
    StoreChecks(program);
}

void RecordJudge(Program& program, tk::ControlRef button) {
    if (program.ExamMode != kAnswering)
        return;
    const bool right = program.toolkit.GetText(button, tk::prop::kButtonCaption) == "正确";
    program.toolkit.SetInt(program.OptionRadios[0], tk::prop::kCheckState, right ? 1 : 0);
    program.toolkit.SetInt(program.OptionRadios[1], tk::prop::kCheckState, right ? 0 : 1);
    program.Answers[program.CurrentQuestion - 1] = right ? 1 : 2;
    AutoAdvance(program);
}

void RecordLetter(Program& program, tk::ControlRef button) {
    if (program.ExamMode != kAnswering)
        return;
    const int option = LetterOption(program.toolkit.GetText(button, tk::prop::kButtonCaption));
    if (program.CurrentType == kSingleChoice) {
        if (option == 0)
            return;
        CheckOnlyRadio(program, option);
        program.Answers[program.CurrentQuestion - 1] = option;
        AutoAdvance(program);
        return;
    }
    // A multiple choice stays on screen: the user may still tick further letters.
    if (option != 0) {
        const tk::ControlRef box = program.OptionChecks[option - 1];
        const std::int64_t state = program.toolkit.GetInt(box, tk::prop::kCheckState);
        program.toolkit.SetInt(box, tk::prop::kCheckState, state == 1 ? 0 : 1);
    }
    StoreChecks(program);
}

void AutoAdvance(Program& program) {
    if (program.toolkit.GetInt(program.controls.自动下一题, tk::prop::kCheckState) != 1)
        return;
    if (!(program.CurrentQuestion < ReachableSize(program)))
        return;
    program.views->FocusSheetButton(program.SheetButtons[program.CurrentQuestion]);
    program.views->ShowQuestion(program.CurrentQuestion - 1);
    // The stored answer is shown as GoNext shows it: a multiple choice shown blank would
    // lose its earlier options at the next tick, which records only what is checked.
    program.views->RestoreSelection(program.CurrentQuestion);
}

void StartNewPaper(Program& program) {
    const std::int32_t profile = program.ProfileCode;
    LoadPaper(program);
    const int count = ProfileQuestionCount(profile);
    for (int i = 1; i <= count; ++i) {
        program.Answers[i - 1] = 0;
        // A 50-question "km1" paper built a sheet of two rows: the rest were never made.
        const tk::ControlRef button = program.SheetButtons[i - 1];
        if (!button.IsEmpty())
            program.views->ApplySheetLook(button, SheetLook::Plain);
    }
    program.views->ShowQuestion(0);
    program.CurrentQuestion = 1;
    program.views->FocusSheetButton(program.SheetButtons[0]);
    program.ExamMode = kAnswering;
    program.views->ApplyModeLayout();
    StartCountdown(program);
}

}  // namespace mx

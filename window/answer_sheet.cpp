#include "window/answer_sheet.h"

#include "core/text_rules.h"
#include "toolkit/toolkit.h"
#include "window/colours.h"

namespace mx {

namespace {

// The look of the button of a question that is being left.
SheetLook LeftLook(Program& program, std::int32_t number) {
    const AnswerCode answer = program.Answers[number - 1];
    if (program.ExamMode == kAnswering)
        return answer != 0 ? SheetLook::Answered : SheetLook::Unanswered;
    // Beyond the end of a short paper there is no question to be right or wrong about.
    if (number > PaperSize(program))
        return SheetLook::Plain;
    AnswerCode stored = 0;
    program.记录集1.Move(number - 1);
    program.记录集1.ReadInt("answer", stored);
    return answer == stored ? SheetLook::Right : SheetLook::Wrong;
}

}  // namespace

LookColours ColoursOf(SheetLook look) {
    switch (look) {
        case SheetLook::Current:
            return {true, kWhite, kBlue};
        case SheetLook::Answered:
            return {true, kPurple, kLightGrey};
        case SheetLook::Unanswered:
            return {false, kBlack, kLightGrey};
        case SheetLook::Right:
            return {false, kGreen, kLightGrey};
        case SheetLook::Wrong:
            return {true, kRed, kLightGrey};
        case SheetLook::Plain:
            break;
    }
    return {false, kBlack, kLightGrey};
}

void ApplySheetLook(Program& program, tk::ControlRef button, SheetLook look) {
    tk::Toolkit& toolkit = program.toolkit;
    const LookColours colours = ColoursOf(look);
    toolkit.SetInt(button, tk::prop::kSuperSystemColours, 0);
    toolkit.SetProperty(button, tk::prop::kSuperFont, tk::prop::kFontBold,
                        std::int64_t{colours.bold ? 1 : 0});
    toolkit.SetInt(button, tk::prop::kSuperTextColour, colours.text);
    toolkit.SetInt(button, tk::prop::kSuperBackColour, colours.back);
}

void FocusSheetButton(Program& program, tk::ControlRef target) {
    const std::int32_t n =
        TruncateToInt32(TextNumber(program.toolkit.GetText(target, tk::prop::kTag)));
    if (program.CurrentQuestion != 0) {
        // The button being left is re-marked before the target is highlighted, so that
        // focusing the current button (after a submission or a new paper) leaves it
        // highlighted.
        const tk::ControlRef left = program.SheetButtons[program.CurrentQuestion - 1];
        ApplySheetLook(program, left, LeftLook(program, program.CurrentQuestion));
    }
    ApplySheetLook(program, target, SheetLook::Current);
    program.CurrentQuestion = n;
}

}  // namespace mx

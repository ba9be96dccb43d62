/*
 * Gives each answer-sheet look its boldness and colours, and writes them onto a sheet button
 * through the toolkit. Moving the focus restyles the button being left before marking the target
 * as current.
 */
#include "window/answer_sheet.h"

#include "toolkit/toolkit.h"
#include "window/colours.h"
#include "window/exam_window.h"

namespace mx {

// Plain, and any value not listed, reaches the final return: normal black on light grey, the same
// as Unanswered.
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

// Writes use-system-colours off, bold, text colour and background, in that order.
void ExamWindow::ApplySheetLook(std::int32_t number, SheetLook look) {
    // Question numbers start at 1, so question 3 uses SheetButtons[2].
    const tk::ControlRef button = SheetButtons[number - 1];
    const LookColours colours = ColoursOf(look);
    toolkit.SetInt(button, tk::prop::kSuperSystemColours, 0);
    toolkit.SetProperty(button, tk::prop::kSuperFont, tk::prop::kFontBold,
                        std::int64_t{colours.bold ? 1 : 0});
    toolkit.SetInt(button, tk::prop::kSuperTextColour, colours.text);
    toolkit.SetInt(button, tk::prop::kSuperBackColour, colours.back);
}

void ExamWindow::FocusSheetButton(std::int32_t target, std::int32_t left, SheetLook left_look) {
    // Numbers start at 1, so a left of 0 names no button, and only the target is restyled.
    if (left != 0)
        ApplySheetLook(left, left_look);
    // The target is styled last, so when left and target are the same number the button ends as
    // Current.
    ApplySheetLook(target, SheetLook::Current);
}

}  // namespace mx

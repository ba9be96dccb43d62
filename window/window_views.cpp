/*
 * Implements ExamViews by forwarding each call, with its arguments and the held Program, to the
 * same-named function in mx. The engine thus reaches the question and answer-sheet views only
 * through this interface.
 */
#include "window/window_views.h"

#include "window/answer_sheet.h"
#include "window/question_view.h"

namespace mx {

void WindowViews::ShowQuestion(std::int32_t position) {
    mx::ShowQuestion(program_, position);
}

void WindowViews::RestoreSelection(std::int32_t number) {
    mx::RestoreSelection(program_, number);
}

void WindowViews::ApplyModeLayout() {
    mx::ApplyModeLayout(program_);
}

void WindowViews::ShowVerdict(std::int32_t position) {
    mx::ShowVerdict(program_, position);
}

void WindowViews::FocusSheetButton(tk::ControlRef target) {
    mx::FocusSheetButton(program_, target);
}

void WindowViews::ApplySheetLook(tk::ControlRef button, SheetLook look) {
    mx::ApplySheetLook(program_, button, look);
}

}  // namespace mx

/*
 * Carries out the exam view's simpler requests on the 考试 window by reading and writing control
 * properties through the toolkit. Option and radio numbers start at 1 and index their arrays at
 * number minus 1. A check state of 1 counts as ticked.
 */
#include "window/exam_window.h"

#include "toolkit/toolkit.h"
#include "window/db_error_text.h"

namespace mx {

void ExamWindow::ShowTitle(const std::string& title) {
    toolkit.SetText(controls.考试, tk::prop::kWindowCaption, title);
}

void ExamWindow::FitTwoRowSheet() {
    // Both heights are set together so that the window and its sheet frame make room for a second
    // row of sheet buttons.
    toolkit.SetInt(controls.考试, tk::prop::kHeight, kKm4WindowHeight);
    toolkit.SetInt(controls.分组框1, tk::prop::kHeight, kKm4SheetFrameHeight);
}

void ExamWindow::ShowScore(const std::string& caption) {
    toolkit.SetText(controls.本次得分, tk::prop::kLabelCaption, caption);
}

void ExamWindow::ShowTimeLeft(const std::string& text) {
    toolkit.SetText(controls.标签时间, tk::prop::kLabelCaption, text);
}

void ExamWindow::SetTickPeriod(int milliseconds) {
    toolkit.SetInt(controls.时钟1, tk::prop::kTimerPeriod, milliseconds);
}

void ExamWindow::ShowMessage(const std::string& text) {
    toolkit.ShowMessage(text);
}

void ExamWindow::ShowDatabaseError(const db::DbError& error, const std::string& sql) {
    // Database errors go to the toolkit's system message box, worded by ErrorBoxText, while
    // ShowMessage uses the ordinary box.
    toolkit.ShowSystemMessage(ErrorBoxText(error, sql));
}

std::string ExamWindow::ExplanationAddress() {
    // The explanation's address is kept in the 查看题解 control's tag property, not in its caption.
    return toolkit.GetText(controls.查看题解, tk::prop::kTag);
}

void ExamWindow::OpenWebAddress(const std::string& address) {
    toolkit.OpenWebAddress(address);
}

bool ExamWindow::OptionTicked(int option) {
    // Option 1 is OptionChecks[0], and any check state other than 1 reads as not ticked.
    return toolkit.GetInt(OptionChecks[option - 1], tk::prop::kCheckState) == 1;
}

void ExamWindow::SetOptionTicked(int option, bool ticked) {
    toolkit.SetInt(OptionChecks[option - 1], tk::prop::kCheckState, ticked ? 1 : 0);
}

void ExamWindow::SetRadioChecked(int option, bool checked) {
    // Radios use the same check-state property as the tick boxes, and only 1 or 0 is written.
    toolkit.SetInt(OptionRadios[option - 1], tk::prop::kCheckState, checked ? 1 : 0);
}

bool ExamWindow::AutoAdvanceOn() {
    return toolkit.GetInt(controls.自动下一题, tk::prop::kCheckState) == 1;
}

}  // namespace mx

#pragma once
// The exam window 考试: its controls, the arrays of controls that set-up copies from the
// form's templates, and the engine's view, drawn on them through the toolkit.
#include <cstdint>
#include <string>

#include "core/checked_array.h"
#include "engine/exam_view.h"
#include "engine/program.h"
#include "toolkit/control_ref.h"

namespace mx::tk {
class Toolkit;
}

namespace mx {

// The window's height and its sheet frame's for a "km4" paper, which leave room for two
// sheet rows.
constexpr int kKm4WindowHeight = 478;
constexpr int kKm4SheetFrameHeight = 73;

// The controls of the window 考试 that the code addresses by name (filled when the
// window has been created).
struct ExamControls {
    tk::ControlRef 考试;
    tk::ControlRef 问题标签;
    tk::ControlRef 单选框1;
    tk::ControlRef 图片框1;
    tk::ControlRef 选择框1;
    tk::ControlRef 查看题解;
    tk::ControlRef 答题状况;
    tk::ControlRef 正确答案;
    tk::ControlRef 对错;
    tk::ControlRef 标签时间;
    tk::ControlRef 标签1;
    tk::ControlRef 按钮正确;
    tk::ControlRef 按钮ABCD;
    tk::ControlRef 上一题;
    tk::ControlRef 下一题;
    tk::ControlRef 交卷;
    tk::ControlRef 重新出卷;
    tk::ControlRef 标签2;
    tk::ControlRef 编辑框1;
    tk::ControlRef 本次得分;
    tk::ControlRef 标签3;
    tk::ControlRef 自动下一题;
    tk::ControlRef 分组框1;
    tk::ControlRef 超级按钮1;
    tk::ControlRef 时钟1;
};

class ExamWindow final : public ExamView {
  public:
    ExamWindow(tk::Toolkit& toolkit_in, Program& program_in)
        : toolkit(toolkit_in), program(program_in) {}
    ExamWindow(const ExamWindow&) = delete;
    ExamWindow& operator=(const ExamWindow&) = delete;

    // The question view (question_view.cpp).
    void ShowQuestion(std::int32_t position, PaperQuestion question, bool answering) override;
    void RestoreSelection(std::int32_t number, std::int32_t type, AnswerCode answer) override;
    void ApplyModeLayout(bool answering) override;
    void ShowVerdict(std::int32_t position, const Verdict& verdict) override;

    // The answer sheet (answer_sheet.cpp).
    void FocusSheetButton(std::int32_t target, std::int32_t left, SheetLook left_look) override;
    void ApplySheetLook(std::int32_t number, SheetLook look) override;

    // The rest (exam_window.cpp).
    void ShowTitle(const std::string& title) override;
    void FitTwoRowSheet() override;
    void ShowScore(const std::string& caption) override;
    void ShowTimeLeft(const std::string& text) override;
    void SetTickPeriod(int milliseconds) override;
    void ShowMessage(const std::string& text) override;
    void ShowDatabaseError(const db::DbError& error, const std::string& sql) override;
    std::string ExplanationAddress() override;
    void OpenWebAddress(const std::string& address) override;
    bool OptionTicked(int option) override;
    void SetOptionTicked(int option, bool ticked) override;
    void SetRadioChecked(int option, bool checked) override;
    bool AutoAdvanceOn() override;

    tk::Toolkit& toolkit;
    Program& program;
    ExamControls controls;
    CheckedArray<tk::ControlRef> SheetButtons;
    CheckedArray<tk::ControlRef> OptionChecks;
    CheckedArray<tk::ControlRef> OptionRadios;
    CheckedArray<tk::ControlRef> LetterButtons;
    CheckedArray<tk::ControlRef> JudgeButtons;
};

}  // namespace mx

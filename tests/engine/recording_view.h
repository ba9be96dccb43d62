#pragma once
// The exam rules over a real bank with no window: a Program with a fixed clock and fixed
// seeds, and a view that records what the rules ask of it and keeps the state of the option
// controls as the window would. No QApplication is made.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "engine/exam_view.h"
#include "engine/program.h"
#include "support/fixed_random.h"

namespace mx::test {

// Each call as a line: the question view and the answer sheet with the CurrentQuestion they
// met, as the window's tests log them ("Focus(6)@5", "Show(5)@6"); the rest by what they
// show ("Score(本次得分:90分)", "Tick(0)").
class RecordingView final : public ExamView {
  public:
    explicit RecordingView(const Program& program) : program_(program) {}

    void ShowQuestion(std::int32_t position, PaperQuestion question, bool answering) override;
    void RestoreSelection(std::int32_t number, std::int32_t type, AnswerCode answer) override;
    void ApplyModeLayout(bool answering) override;
    void ShowVerdict(std::int32_t position, const Verdict& verdict) override;
    void FocusSheetButton(std::int32_t target, std::int32_t left, SheetLook left_look) override;
    void ApplySheetLook(std::int32_t number, SheetLook look) override;
    void ShowTitle(const std::string& title) override;
    void FitTwoRowSheet() override;
    void ShowScore(const std::string& caption) override;
    void ShowTimeLeft(const std::string& text) override;
    void SetTickPeriod(int milliseconds) override;
    void ShowMessage(const std::string& text) override;
    void ShowDatabaseError(const db::DbError& error, const std::string& sql) override;
    std::string ExplanationAddress() override { return explanation_address; }
    void OpenWebAddress(const std::string& address) override;
    bool OptionTicked(int option) override { return ticked[Index(option)]; }
    void SetOptionTicked(int option, bool on) override;
    void SetRadioChecked(int option, bool on) override;
    bool AutoAdvanceOn() override { return auto_advance; }

    std::vector<std::string> calls;
    // Only the calls of the question view and the answer sheet, sheet looks left out
    // unless `log_looks`: what the window's tests record.
    std::vector<std::string> view_calls;
    bool log_looks = false;

    // What is on screen.
    PaperQuestion question;
    bool answering = false;
    Verdict verdict;
    std::array<SheetLook, 100> looks{};
    std::array<bool, 4> ticked{};
    std::array<bool, 4> radios{};
    bool auto_advance = true;  // the window starts with the box ticked
    std::string explanation_address;
    std::vector<db::DbError> errors;

  private:
    static std::size_t Index(int option) { return static_cast<std::size_t>(option - 1); }
    void Log(const std::string& call, bool view_call);
    const Program& program_;
};

// 2024-03-01 10:00:00.
inline DateTime RulesNow() {
    return MakeDateTime(2024, 3, 1, 10, 0, 0);
}

// A program over the bank at `bank_path`, drawn as the window's set-up draws it (the sheet
// built for the paper, button 1 focused, the countdown started, question 1 shown).
struct ExamRun {
    explicit ExamRun(const std::string& bank_path);
    ExamRun(const ExamRun&) = delete;
    ExamRun& operator=(const ExamRun&) = delete;

    void SetUp();
    // Submits; the result box is recorded, never waited on.
    void Submit();
    // The paper's stored answer and type at 1-based `number`.
    AnswerCode StoredAnswerOf(int number);
    std::int32_t TypeOf(int number);
    std::int32_t StoredExplainId(int number);

    FixedClock clock{RulesNow()};
    FixedRandom random;
    std::unique_ptr<Program> program;
    std::unique_ptr<RecordingView> view;
};

}  // namespace mx::test

#pragma once
// A real exam window over a bank written by the test: the toolkit (one per test
// process), a Program with a fixed clock and fixed seeds, and helpers that click,
// type and read controls the way a user would see them.
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/random_source.h"
#include "engine/program.h"
#include "support/bank_fixture.h"
#include "support/fixed_random.h"
#include "toolkit/toolkit.h"
#include "window/exam_window.h"

namespace mx::test {

// The process's toolkit (it is the QApplication). A fatal error inside a test throws
// FatalRaised instead of ending the test program.
tk::Toolkit& SharedToolkit();

struct FatalRaised {
    int code;
};

// 2024-03-01 10:00:00; explanation dates are placed around it.
inline DateTime TestNow() {
    return MakeDateTime(2024, 3, 1, 10, 0, 0);
}

// A bank of generated questions: counts per type (TrueFalse, SingleChoice, MultipleChoice).
std::string WriteBank(const std::string& ksmode, const std::vector<int>& counts,
                      db::WriteValue explaindate = 45000.0, const std::string& title = "模拟考试");
std::string WriteBank(db::WriteValue ksmode, db::WriteValue explaindate, const std::string& title,
                      const std::vector<Question>& questions);

// Closes every message box that opens while it lives, recording its text; `while_open`
// runs (once per box) while the box is still open, before it is closed.
class BoxCloser {
  public:
    explicit BoxCloser(std::function<void()> while_open = {}, int close_after_ms = 0);
    ~BoxCloser();
    BoxCloser(const BoxCloser&) = delete;
    BoxCloser& operator=(const BoxCloser&) = delete;

    std::vector<std::string> texts;
    std::vector<std::string> titles;
    std::vector<Qt::TextFormat> formats;

  private:
    void Poll();
    std::function<void()> while_open_;
    int close_after_ms_;
    std::unique_ptr<QTimer> poll_;
    bool closing_ = false;
};

// Logs each call of the question view and the answer sheet with the CurrentQuestion it met
// ("Focus(6)@5": the button of question 6 focused while 5 was current), then lets the
// window draw; the window's other calls pass straight on.
class RecordingViews final : public ExamView {
  public:
    RecordingViews(Program& program, ExamView& inner) : program_(program), inner_(inner) {}
    void ShowQuestion(std::int32_t position, PaperQuestion question, bool answering) override;
    void RestoreSelection(std::int32_t number, std::int32_t type, AnswerCode answer) override;
    void ApplyModeLayout(bool answering) override;
    void ShowVerdict(std::int32_t position, const Verdict& verdict) override;
    void FocusSheetButton(std::int32_t target, std::int32_t left, SheetLook left_look) override;
    void ApplySheetLook(std::int32_t number, SheetLook look) override;

    void ShowTitle(const std::string& title) override { inner_.ShowTitle(title); }
    void FitTwoRowSheet() override { inner_.FitTwoRowSheet(); }
    void ShowScore(const std::string& caption) override { inner_.ShowScore(caption); }
    void ShowTimeLeft(const std::string& text) override { inner_.ShowTimeLeft(text); }
    void SetTickPeriod(int milliseconds) override { inner_.SetTickPeriod(milliseconds); }
    void ShowMessage(const std::string& text) override { inner_.ShowMessage(text); }
    void ShowDatabaseError(const db::DbError& error, const std::string& sql) override {
        inner_.ShowDatabaseError(error, sql);
    }
    std::string ExplanationAddress() override { return inner_.ExplanationAddress(); }
    void OpenWebAddress(const std::string& address) override { inner_.OpenWebAddress(address); }
    bool OptionTicked(int option) override { return inner_.OptionTicked(option); }
    void SetOptionTicked(int option, bool ticked) override {
        inner_.SetOptionTicked(option, ticked);
    }
    void SetRadioChecked(int option, bool checked) override {
        inner_.SetRadioChecked(option, checked);
    }
    bool AutoAdvanceOn() override { return inner_.AutoAdvanceOn(); }

    std::vector<std::string> calls;
    bool log_looks = false;

  private:
    void Log(const std::string& call);
    Program& program_;
    ExamView& inner_;
};

class ExamHarness {
  public:
    // `bank_path` is the data.mdb (or where it would be); its folder is the program's.
    explicit ExamHarness(const std::string& bank_path);
    ~ExamHarness();
    ExamHarness(const ExamHarness&) = delete;
    ExamHarness& operator=(const ExamHarness&) = delete;

    // Allocates the arrays and loads the window; message boxes that open during the
    // set-up are closed and their texts kept in `setup_boxes`.
    void Load();

    tk::Toolkit& toolkit;
    FixedClock clock{TestNow()};
    FixedRandom random;
    std::unique_ptr<Program> program;
    std::unique_ptr<ExamWindow> view;
    tk::ControlRef window;
    std::vector<std::string> setup_boxes;
    std::vector<Qt::TextFormat> setup_box_formats;

    const ExamControls& c() const { return view->controls; }
    tk::ControlRef Sheet(int number) const { return view->SheetButtons[number - 1]; }

    // From now on the view calls are logged in `recorder->calls`.
    void RecordCalls();
    std::unique_ptr<RecordingViews> recorder;

    // User actions.
    void Click(tk::ControlRef ref);
    void ClickSheet(int number) { Click(Sheet(number)); }
    void ClickRadio(int option) { Click(view->OptionRadios[option - 1]); }
    void ClickCheck(int option) { Click(view->OptionChecks[option - 1]); }
    void ClickLetter(char letter) { Click(view->LetterButtons[letter - 'A']); }
    void ClickJudge(bool right) { Click(view->JudgeButtons[right ? 0 : 1]); }
    // Types `text` into the jump box one character at a time.
    void Type(const std::string& text);
    void ClearJumpBox();
    // Submits and closes the result box; returns its text.
    std::string SubmitAndClose(std::function<void()> while_open = {});

    // What the window shows.
    std::string Text(tk::ControlRef ref, int number) const { return toolkit.GetText(ref, number); }
    std::string LabelText(tk::ControlRef ref) const;
    std::int64_t Int(tk::ControlRef ref, int number) const { return toolkit.GetInt(ref, number); }
    bool Visible(tk::ControlRef ref) const;
    bool Checked(tk::ControlRef ref) const;
    // Checked options 1..4 as digits, e.g. "13"; radios and check boxes apart.
    std::string CheckedRadios() const;
    std::string CheckedBoxes() const;
    std::string QuestionCaption() const { return LabelText(c().问题标签); }
    // The look a sheet button's colours and weight show ("current", "answered", ...), or
    // "untouched" before any look was given.
    std::string LookOf(int number) const;
    // The paper's stored answer and type at 1-based `number`, read off the record set.
    std::int32_t StoredAnswer(int number);
    std::int32_t StoredType(int number);
    // The first question number of `type` in the paper.
    int FirstOfType(std::int32_t type);
};

}  // namespace mx::test

#pragma once
// What the exam rules ask of the window. The engine decides what is shown and when; the
// window (or a test's recording view) shows it. Nothing here names a control: the window
// keeps its own controls, and the rules never wait on a widget.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "db/db_error.h"
#include "engine/question_bank.h"

namespace mx {

// The looks a sheet button can take; the window owns their colours.
enum class SheetLook { Current, Answered, Unanswered, Right, Wrong, Plain };

// One question of the paper as the question view shows it.
struct PaperQuestion {
    std::int32_t type = kTrueFalse;
    std::string title;
    std::array<std::string, 4> items;
    // The picture file's bytes ("" for a question without one, or one that cannot be read).
    std::string picture;
};

// The review of one question.
struct Verdict {
    bool answered = false;  // the user gave an answer
    bool right = false;     // the answer given equals the stored one
    // The correct answer as the review words it; nothing for a type that has no wording,
    // which leaves the previous wording on screen.
    std::optional<std::string> correct;
    // The explanation page offered; nothing hides the button.
    std::optional<std::string> explanation;
};

class ExamView {
  public:
    virtual ~ExamView() = default;

    // The question view. `position` is the 0-based record position.
    // `question` is handed over whole: its picture may be tens of megabytes.
    virtual void ShowQuestion(std::int32_t position, PaperQuestion question, bool answering) = 0;
    // Checks the options that `answer` names for a question of `type` (question `number`).
    virtual void RestoreSelection(std::int32_t number, std::int32_t type, AnswerCode answer) = 0;
    // Shows the panels of the mode (answering or reviewing) and hides the others.
    virtual void ApplyModeLayout(bool answering) = 0;
    virtual void ShowVerdict(std::int32_t position, const Verdict& verdict) = 0;

    // The answer sheet, buttons by question number. The button of question `left` (0 for
    // none) takes `left_look` before `target` is highlighted.
    virtual void FocusSheetButton(std::int32_t target, std::int32_t left, SheetLook left_look) = 0;
    virtual void ApplySheetLook(std::int32_t number, SheetLook look) = 0;

    // The rest of the window.
    virtual void ShowTitle(const std::string& title) = 0;
    // The shorter window of a "km4" paper, whose sheet has two rows.
    virtual void FitTwoRowSheet() = 0;
    virtual void ShowScore(const std::string& caption) = 0;
    virtual void ShowTimeLeft(const std::string& text) = 0;
    // The countdown's tick, every `milliseconds`; 0 stops it.
    virtual void SetTickPeriod(int milliseconds) = 0;
    // A box the user closes; the countdown goes on ticking while it is open.
    virtual void ShowMessage(const std::string& text) = 0;
    // A database failure while opening `sql`, in the box the system gives it.
    virtual void ShowDatabaseError(const db::DbError& error, const std::string& sql) = 0;
    // The address the explanation button holds, and opening one.
    virtual std::string ExplanationAddress() = 0;
    virtual void OpenWebAddress(const std::string& address) = 0;

    // The option controls, 1..4.
    virtual bool OptionTicked(int option) = 0;
    virtual void SetOptionTicked(int option, bool ticked) = 0;
    virtual void SetRadioChecked(int option, bool checked) = 0;
    // "答题后下一题": move on once a question is answered.
    virtual bool AutoAdvanceOn() = 0;
};

}  // namespace mx

/*
 * Implements the recording view and the ExamRun harness. Every ExamView call goes through Log,
 * which stamps it with the program's CurrentQuestion at that moment and adds it to view_calls only
 * for question-view and answer-sheet calls. The same calls update the on-screen fields that tests
 * read. ExamRun builds a Program over the bank's folder with the fixed clock and random source and
 * wires the view into it. SetUp then replays the window's start-up order.
 */
#include "recording_view.h"

#include <filesystem>
#include <utility>

#include "engine/countdown.h"
#include "engine/exam_display.h"
#include "engine/load_paper.h"
#include "engine/scoring.h"
#include "support/paper_fields.h"

namespace mx::test {

void RecordingView::Log(const std::string& call, bool view_call) {
    // The suffix is read when the call is made. A focus asked before the rules move on therefore
    // shows the old question, as in Focus(6)@5.
    const std::string line = call + "@" + std::to_string(program_.CurrentQuestion);
    calls.push_back(line);
    if (view_call)
        view_calls.push_back(line);
}

void RecordingView::ShowQuestion(std::int32_t position, PaperQuestion shown, bool mode) {
    Log("Show(" + std::to_string(position) + ")", true);
    question = std::move(shown);
    answering = mode;
    // Showing a question clears both control arrays, so the RestoreSelection that follows rebuilds
    // them from the stored answer alone.
    ticked = {};
    radios = {};
}

void RecordingView::RestoreSelection(std::int32_t number, std::int32_t type, AnswerCode answer) {
    Log("Restore(" + std::to_string(number) + ")", true);
    for (int k = 1; k <= 4; ++k) {
        // A radio is set only when the whole answer equals k, so a stray code such as 134 on a
        // single-choice question sets no radio. On a multiple-choice question, each digit the code
        // names sets its box.
        if ((type == kTrueFalse || type == kSingleChoice) && answer == k)
            radios[Index(k)] = true;
        if (type == kMultipleChoice && AnswerNamesOption(answer, k))
            ticked[Index(k)] = true;
    }
}

void RecordingView::ApplyModeLayout(bool mode) {
    Log("Layout", true);
    answering = mode;
}

void RecordingView::ShowVerdict(std::int32_t position, const Verdict& shown) {
    Log("Verdict(" + std::to_string(position) + ")", true);
    verdict = shown;
    if (shown.explanation)
        explanation_address = *shown.explanation;
}

void RecordingView::FocusSheetButton(std::int32_t target, std::int32_t left, SheetLook left_look) {
    Log("Focus(" + std::to_string(target) + ")", true);
    // A left of 0 means no button is being left, so only the target's look changes.
    if (left != 0)
        looks[static_cast<std::size_t>(left - 1)] = left_look;
    looks[static_cast<std::size_t>(target - 1)] = SheetLook::Current;
}

void RecordingView::ApplySheetLook(std::int32_t number, SheetLook look) {
    // Look calls always reach calls but reach view_calls only when log_looks is set, matching what
    // the window's tests record.
    Log("Look(" + std::to_string(number) + ")", log_looks);
    looks[static_cast<std::size_t>(number - 1)] = look;
}

void RecordingView::ShowTitle(const std::string& title) {
    Log("Title(" + title + ")", false);
}

void RecordingView::FitTwoRowSheet() {
    Log("TwoRows", false);
}

void RecordingView::ShowScore(const std::string& caption) {
    Log("Score(" + caption + ")", false);
}

void RecordingView::ShowTimeLeft(const std::string& text) {
    Log("Time(" + text + ")", false);
}

void RecordingView::SetTickPeriod(int milliseconds) {
    Log("Tick(" + std::to_string(milliseconds) + ")", false);
}

void RecordingView::ShowMessage(const std::string& text) {
    Log("Message(" + text + ")", false);
}

void RecordingView::ShowDatabaseError(const db::DbError& error, const std::string& sql) {
    Log("DbError(" + sql + ")", false);
    errors.push_back(error);
}

void RecordingView::OpenWebAddress(const std::string& address) {
    Log("Open(" + address + ")", false);
}

void RecordingView::SetOptionTicked(int option, bool on) {
    Log("Ticked(" + std::to_string(option) + "," + (on ? "1" : "0") + ")", false);
    // Box changes are logged to calls but not to view_calls. This is why letter and check-box
    // actions on a multiple-choice question expect no view call.
    ticked[Index(option)] = on;
}

void RecordingView::SetRadioChecked(int option, bool on) {
    Log("Radio(" + std::to_string(option) + "," + (on ? "1" : "0") + ")", false);
    radios[Index(option)] = on;
}

ExamRun::ExamRun(const std::string& bank_path) {
    const std::string directory = std::filesystem::path(bank_path).parent_path().string();
    // The bank's folder becomes the program's directory, and the last argument is the base that
    // explanation addresses are built on.
    program = std::make_unique<Program>(clock, random, directory, "http://tiku.test");
    view = std::make_unique<RecordingView>(*program);
    // The program only borrows the view; both are owned by this ExamRun.
    program->view = view.get();
}

void ExamRun::SetUp() {
    // The window's set-up less its controls: two sheet rows for a paper of exactly fifty.
    Program& p = *program;
    p.Answers = CheckedArray<AnswerCode>(100);
    LoadPaper(p);
    // A paper of exactly 50 records gets the two-row sheet of 50; any other count gets a sheet of
    // 100.
    p.SheetSize = p.记录集1.RecordCount() == 50 ? 50 : 100;
    FocusSheetButton(p, 1);
    StartCountdown(p);
    p.ExamMode = kAnswering;
    ApplyModeLayout(p);
    // ShowQuestion takes a 0-based position, so 0 is question 1. CurrentQuestion is assigned
    // afterwards, although the focus above has already logged later calls at 1.
    ShowQuestion(p, 0);
    p.CurrentQuestion = 1;
}

void ExamRun::Submit() {
    mx::Submit(*program);
}

AnswerCode ExamRun::StoredAnswerOf(int number) {
    return StoredAnswer(*program, number - 1);
}

std::int32_t ExamRun::TypeOf(int number) {
    // -1 comes back when the paper has no such field for that question.
    return PaperField(program->记录集1, number, "type", -1);
}

std::int32_t ExamRun::StoredExplainId(int number) {
    return PaperField(program->记录集1, number, "explainid", -1);
}

}  // namespace mx::test

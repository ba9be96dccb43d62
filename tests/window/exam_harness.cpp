/*
 * Holds the helpers behind the window tests. SharedToolkit creates the single process-wide toolkit
 * on first use. The bank writers turn question counts into a temporary bank file. BoxCloser finds
 * modal message boxes by polling and closes them. RecordingViews sits between the Program and the
 * ExamWindow and logs their calls. ExamHarness ties a Program and an ExamWindow to one bank's
 * folder; a test builds it, calls Load, then acts through Click and Type and reads back through
 * LabelText, LookOf and the stored-field helpers. A box is found only by polling, so a BoxCloser
 * must be alive across any action that can open one.
 */
#include "exam_harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>

#include <filesystem>

#include "core/fatal_error.h"
#include "support/paper_fields.h"
#include "window/answer_sheet.h"
#include "window/form.h"
#include "window/start_up.h"

namespace mx::test {

// The static local lambda runs once per process. argc and argv are static because the QApplication
// inside the toolkit keeps referring to them for as long as it lives.
tk::Toolkit& SharedToolkit() {
    static tk::Toolkit* toolkit = [] {
        static int argc = 1;
        static char name[] = "test_window";
        static char* argv[] = {name, nullptr};
        // Never destroyed: windows of a failed test may still hold on to it at exit.
        auto* created = new tk::Toolkit(argc, argv);
        // Throwing lets a fatal error unwind into a test's catch block; only the code is kept, the
        // message is dropped.
        SetFatalHandler([](int code, const std::string&) { throw FatalRaised{code}; });
        // The program's button face is the plain sheet look's colour; another face keeps a
        // sheet button the program never re-marked apart from one marked plain.
        QPalette palette = QApplication::palette();
        // LookOf tells looks apart by exact colour, so this face must equal the plain look's
        // background for an unmarked button to differ from one marked plain.
        palette.setColor(QPalette::Button, QColor(0xEF, 0xEF, 0xEF));
        QApplication::setPalette(palette);
        return created;
    }();
    return *toolkit;
}

// The count-based overload generates the questions and passes the profile name on as a string
// WriteValue.
std::string WriteBank(const std::string& ksmode, const std::vector<int>& counts,
                      db::WriteValue explaindate, const std::string& title) {
    return WriteBank(ksmode, std::move(explaindate), title, GeneratedQuestions(counts));
}

std::string WriteBank(db::WriteValue ksmode, db::WriteValue explaindate, const std::string& title,
                      const std::vector<Question>& questions) {
    return WriteTempBank(
        {ConfigTable(std::move(ksmode), std::move(explaindate), title), ShitiTable(questions)});
}

// The 5 ms timer runs on the toolkit's event loop, so boxes are seen only while events are
// processed, for example inside a box's own modal loop.
BoxCloser::BoxCloser(std::function<void()> while_open, int close_after_ms)
    : while_open_(std::move(while_open)),
      close_after_ms_(close_after_ms),
      poll_(std::make_unique<QTimer>()) {
    QObject::connect(poll_.get(), &QTimer::timeout, [this] { Poll(); });
    poll_->start(5);
}

BoxCloser::~BoxCloser() {
    poll_->stop();
}

// closing_ stops the same box being recorded again: it stays the active modal widget until the
// delayed accept, so with close_after_ms 1300 roughly 260 polls would otherwise each record it and
// rerun while_open_.
void BoxCloser::Poll() {
    if (closing_)
        return;
    // qobject_cast gives null both when nothing is modal and when the modal widget is not a
    // message box; either way the poll does nothing.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr)
        return;
    closing_ = true;
    texts.push_back(box->text().toStdString());
    titles.push_back(box->windowTitle().toStdString());
    formats.push_back(box->textFormat());
    // This runs before the close is scheduled, so its clock changes happen while the box is still
    // up and any tick in the delay sees them.
    if (while_open_)
        while_open_();
    // The box is the timer's context object, so the callback is tied to the box's lifetime.
    QTimer::singleShot(close_after_ms_, box, [this, box] {
        box->accept();
        closing_ = false;
    });
}

// CurrentQuestion is read when the call arrives, giving entries such as "Show(3)@2".
void RecordingViews::Log(const std::string& call) {
    calls.push_back(call + "@" + std::to_string(program_.CurrentQuestion));
}

void RecordingViews::ShowQuestion(std::int32_t position, PaperQuestion question, bool answering) {
    Log("Show(" + std::to_string(position) + ")");
    inner_.ShowQuestion(position, std::move(question), answering);
}

void RecordingViews::RestoreSelection(std::int32_t number, std::int32_t type, AnswerCode answer) {
    Log("Restore(" + std::to_string(number) + ")");
    inner_.RestoreSelection(number, type, answer);
}

void RecordingViews::ApplyModeLayout(bool answering) {
    Log("Layout");
    inner_.ApplyModeLayout(answering);
}

void RecordingViews::ShowVerdict(std::int32_t position, const Verdict& verdict) {
    Log("Verdict(" + std::to_string(position) + ")");
    inner_.ShowVerdict(position, verdict);
}

void RecordingViews::FocusSheetButton(std::int32_t target, std::int32_t left, SheetLook left_look) {
    Log("Focus(" + std::to_string(target) + ")");
    inner_.FocusSheetButton(target, left, left_look);
}

// Look changes are frequent, so they are logged only when log_looks is set; the call is forwarded
// either way.
void RecordingViews::ApplySheetLook(std::int32_t number, SheetLook look) {
    if (log_looks)
        Log("Look(" + std::to_string(number) + ")");
    inner_.ApplySheetLook(number, look);
}

// The ExamWindow stays owned by view; only program->view is redirected, so calls from now on pass
// through the recorder first.
void ExamHarness::RecordCalls() {
    recorder = std::make_unique<RecordingViews>(*program, *view);
    program->view = recorder.get();
}

// clock and random are declared before program, so they already exist when the Program is built;
// the program's folder is the bank's parent directory.
ExamHarness::ExamHarness(const std::string& bank_path) : toolkit(SharedToolkit()) {
    const std::string directory = std::filesystem::path(bank_path).parent_path().string();
    program = std::make_unique<Program>(clock, random, directory, "http://tiku.test");
    view = std::make_unique<ExamWindow>(toolkit, *program);
    program->view = view.get();
}

// window stays empty when Load never ran, and then nothing is unloaded.
ExamHarness::~ExamHarness() {
    if (!window.IsEmpty())
        toolkit.UnloadWindow(window);
}

// The arrays must be allocated before the form loads; the closer lives across the load so set-up
// boxes are closed and their texts and formats kept.
void ExamHarness::Load() {
    AllocateControlArrays(*view);
    BoxCloser closer;
    window = LoadExamWindow(*view, ExamWindowForm());
    setup_boxes = closer.texts;
    setup_box_formats = closer.formats;
}

// A failed ASSERT here returns from Click only; the calling test goes on.
void ExamHarness::Click(tk::ControlRef ref) {
    auto* button = qobject_cast<QAbstractButton*>(toolkit.WidgetOf(ref));
    ASSERT_NE(button, nullptr);
    button->click();
}

void ExamHarness::Type(const std::string& text) {
    auto* edit = qobject_cast<QLineEdit*>(toolkit.WidgetOf(c().编辑框1));
    ASSERT_NE(edit, nullptr);
    // One change per character, as keystrokes raise them.
    for (const QChar ch : QString::fromStdString(text))
        edit->insert(QString(ch));
}

void ExamHarness::ClearJumpBox() {
    auto* edit = qobject_cast<QLineEdit*>(toolkit.WidgetOf(c().编辑框1));
    ASSERT_NE(edit, nullptr);
    edit->clear();
}

std::string ExamHarness::SubmitAndClose(std::function<void()> while_open) {
    BoxCloser closer(std::move(while_open));
    Click(c().交卷);
    return closer.texts.empty() ? std::string() : closer.texts.front();
}

std::string ExamHarness::LabelText(tk::ControlRef ref) const {
    return toolkit.GetText(ref, tk::prop::kLabelCaption);
}

bool ExamHarness::Visible(tk::ControlRef ref) const {
    return toolkit.GetInt(ref, tk::prop::kVisible) != 0;
}

bool ExamHarness::Checked(tk::ControlRef ref) const {
    return toolkit.GetInt(ref, tk::prop::kCheckState) == 1;
}

// Options map to indexes k-1 and are listed in ascending order: radios 1 and 3 checked give "13".
std::string ExamHarness::CheckedRadios() const {
    std::string digits;
    for (int k = 1; k <= 4; ++k) {
        if (Checked(view->OptionRadios[k - 1]))
            digits += static_cast<char>('0' + k);
    }
    return digits;
}

std::string ExamHarness::CheckedBoxes() const {
    std::string digits;
    for (int k = 1; k <= 4; ++k) {
        if (Checked(view->OptionChecks[k - 1]))
            digits += static_cast<char>('0' + k);
    }
    return digits;
}

// Each look's colours and weight are compared in turn and the first exact match names it; no match
// gives "untouched".
std::string ExamHarness::LookOf(int number) const {
    const tk::ControlRef button = Sheet(number);
    const bool bold = toolkit.GetInt(button, tk::prop::kSuperFont) != 0;
    const std::int64_t text = toolkit.GetInt(button, tk::prop::kSuperTextColour);
    const std::int64_t back = toolkit.GetInt(button, tk::prop::kSuperBackColour);
    const std::pair<SheetLook, const char*> looks[] = {
        {SheetLook::Current, "current"}, {SheetLook::Answered, "answered"},
        {SheetLook::Plain, "plain"},     {SheetLook::Right, "right"},
        {SheetLook::Wrong, "wrong"},
    };
    for (const auto& [look, name] : looks) {
        const LookColours colours = ColoursOf(look);
        if (colours.bold == bold && colours.text == text && colours.back == back)
            return name;
    }
    return "untouched";
}

std::int32_t ExamHarness::StoredAnswer(int number) {
    return PaperField(program->记录集1, number, "answer");
}

std::int32_t ExamHarness::StoredType(int number) {
    // The fallback -1 is passed to PaperField, which is what the stored type is compared against
    // when PaperField falls back to it.
    return PaperField(program->记录集1, number, "type", -1);
}

// Numbers run 1..PaperSize; 0 means no question of that type.
int ExamHarness::FirstOfType(std::int32_t type) {
    for (int n = 1; n <= PaperSize(*program); ++n) {
        if (StoredType(n) == type)
            return n;
    }
    return 0;
}

}  // namespace mx::test

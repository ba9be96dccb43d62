/*
 * Sets up the exam window as it is created. LoadExamWindow loads the form, and its creation
 * callback first runs ConnectExamWindow, which finds each named control and binds handlers to the
 * templates. It then runs OnWindowCreated, which loads the paper, copies the templates into the
 * sheet, option and quick-answer arrays, starts the countdown and shows the first question. The
 * builders write into arrays that AllocateControlArrays must have sized before loading, and
 * ReleaseControlArrays frees them afterwards. Since copies raise their template's handlers,
 * binding the templates covers every copy.
 */
#include "window/start_up.h"

#include <array>
#include <string>

#include "core/number_text.h"
#include "engine/countdown.h"
#include "engine/exam_display.h"
#include "engine/load_paper.h"
#include "engine/navigation.h"
#include "engine/paper.h"
#include "engine/program.h"
#include "engine/question_bank.h"
#include "engine/scoring.h"
#include "toolkit/toolkit.h"
#include "window/exam_window.h"

namespace mx {

namespace {

constexpr int kSheetColumns = 25;

// Also makes the control visible, because every template this is used on is hidden in the form.
void Place(tk::Toolkit& toolkit, tk::ControlRef ref, int left, int top) {
    toolkit.SetInt(ref, tk::prop::kLeft, left);
    toolkit.SetInt(ref, tk::prop::kTop, top);
    toolkit.SetInt(ref, tk::prop::kVisible, 1);
}

// Row 1, column 1 sits at 6,12 and column 25 at 750; each row moves down 30, so row 2 sits at top
// 42. The number is col + 25·(row−1), so row 2, column 3 is 53. SheetButtons holds 100 slots,
// which four rows of 25 fill exactly. The caption is what the click handler passes to
// SelectFromSheet.
void BuildAnswerSheet(ExamWindow& window, int rows) {
    tk::Toolkit& toolkit = window.toolkit;
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= kSheetColumns; ++col) {
            const tk::ControlRef button = toolkit.CopyControl(window.controls.超级按钮1);
            Place(toolkit, button, 31 * col - 25, 30 * row - 18);
            const int n = col + kSheetColumns * row - kSheetColumns;
            toolkit.SetText(button, tk::prop::kSuperCaption, NumberText(n));
            toolkit.SetText(button, tk::prop::kTag, NumberText(n));
            window.SheetButtons[n - 1] = button;
        }
    }
    window.program.SheetSize = rows * kSheetColumns;
}

// For k = 1 to 4 the options sit at left 30 and top 100, 140, 180 and 220. Checks and radios share
// these places because a question shows only one kind. The tags "1" to "4" are what RecordRadio
// receives from a clicked radio.
void BuildOptionControls(ExamWindow& window) {
    tk::Toolkit& toolkit = window.toolkit;
    for (int k = 1; k <= 4; ++k) {
        window.OptionChecks[k - 1] = toolkit.CopyControl(window.controls.选择框1);
        Place(toolkit, window.OptionChecks[k - 1], 30, 40 * k + 60);
        window.OptionRadios[k - 1] = toolkit.CopyControl(window.controls.单选框1);
        Place(toolkit, window.OptionRadios[k - 1], 30, 40 * k + 60);
    }
    for (int k = 1; k <= 4; ++k)
        toolkit.SetText(window.OptionRadios[k - 1], tk::prop::kTag, NumberText(k));
    for (int k = 1; k <= 4; ++k)
        toolkit.SetText(window.OptionChecks[k - 1], tk::prop::kTag, NumberText(k));
}

// Letter buttons sit at left 16, 61, 106 and 151 on top 300. The judge buttons sit at 16 and 106,
// on letter buttons 1 and 3, which is workable because ShowRadioOptions never shows both sets.
// RecordJudge receives the captions "正确" and "错误".
void BuildQuickAnswerButtons(ExamWindow& window) {
    tk::Toolkit& toolkit = window.toolkit;
    for (int k = 1; k <= 4; ++k) {
        window.LetterButtons[k - 1] = toolkit.CopyControl(window.controls.按钮ABCD);
        Place(toolkit, window.LetterButtons[k - 1], 16 + 45 * (k - 1), 300);
        toolkit.SetText(window.LetterButtons[k - 1], tk::prop::kButtonCaption,
                        kOptionLetters[static_cast<std::size_t>(k - 1)]);
    }
    window.JudgeButtons[0] = toolkit.CopyControl(window.controls.按钮正确);
    Place(toolkit, window.JudgeButtons[0], 16, 300);
    toolkit.SetText(window.JudgeButtons[0], tk::prop::kButtonCaption, "正确");
    window.JudgeButtons[1] = toolkit.CopyControl(window.controls.按钮正确);
    Place(toolkit, window.JudgeButtons[1], 106, 300);
    toolkit.SetText(window.JudgeButtons[1], tk::prop::kButtonCaption, "错误");
}

}  // namespace

// 100 answers and 100 sheet buttons match the largest sheet, 4 rows of 25; the other four arrays
// hold one slot per option or judge button.
void AllocateControlArrays(ExamWindow& window) {
    window.SheetButtons = CheckedArray<tk::ControlRef>(100);
    window.OptionChecks = CheckedArray<tk::ControlRef>(4);
    window.OptionRadios = CheckedArray<tk::ControlRef>(4);
    window.LetterButtons = CheckedArray<tk::ControlRef>(4);
    window.JudgeButtons = CheckedArray<tk::ControlRef>(2);
    window.program.Answers = CheckedArray<AnswerCode>(100);
}

void ReleaseControlArrays(ExamWindow& window) {
    window.SheetButtons.Release();
    window.OptionChecks.Release();
    window.OptionRadios.Release();
    window.LetterButtons.Release();
    window.JudgeButtons.Release();
    window.program.Answers.Release();
}

// Only a count of exactly 50 gives 2 rows (50 buttons). Any other count, smaller or larger, gives
// 4 rows (100 buttons).
int SheetRows(int record_count) {
    return record_count == 50 ? 2 : 4;
}

// The order matters: the paper must be loaded before its records are counted, the sheet must exist
// before button 1 is focused, and the option controls before ShowQuestion fills them. ExamMode is
// set before ApplyModeLayout reads it. Position 0 is question 1, hence CurrentQuestion = 1.
void OnWindowCreated(ExamWindow& window) {
    Program& program = window.program;
    LoadPaper(program);
    const int rows = SheetRows(program.记录集1.RecordCount());
    BuildAnswerSheet(window, rows);
    // No question was current before, so nothing is re-marked.
    FocusSheetButton(program, 1);
    BuildOptionControls(window);
    BuildQuickAnswerButtons(window);
    StartCountdown(program);
    program.ExamMode = kAnswering;
    ApplyModeLayout(program);
    ShowQuestion(program, 0);
    program.CurrentQuestion = 1;
}

void ConnectExamWindow(ExamWindow& window, tk::ControlRef created) {
    tk::Toolkit& toolkit = window.toolkit;
    ExamControls& c = window.controls;
    c.考试 = created;
    // Each control is looked up by its form name under the created window.
    const auto find = [&](const char* name) { return toolkit.Find(created, name); };
    c.问题标签 = find("问题标签");
    c.单选框1 = find("单选框1");
    c.图片框1 = find("图片框1");
    c.选择框1 = find("选择框1");
    c.查看题解 = find("查看题解");
    c.答题状况 = find("答题状况");
    c.正确答案 = find("正确答案");
    c.对错 = find("对错");
    c.标签时间 = find("标签时间");
    c.标签1 = find("标签1");
    c.按钮正确 = find("按钮正确");
    c.按钮ABCD = find("按钮ABCD");
    c.上一题 = find("上一题");
    c.下一题 = find("下一题");
    c.交卷 = find("交卷");
    c.重新出卷 = find("重新出卷");
    c.标签2 = find("标签2");
    c.编辑框1 = find("编辑框1");
    c.本次得分 = find("本次得分");
    c.标签3 = find("标签3");
    c.自动下一题 = find("自动下一题");
    c.分组框1 = find("分组框1");
    c.超级按钮1 = find("超级按钮1");
    c.时钟1 = find("时钟1");

    Program* p = &window.program;
    tk::Toolkit* t = &toolkit;
    using tk::Event;
    // Copies of a template raise the template's handlers; the source names the copy, and the
    // rules get the text of it they go by.
    const auto source_text = [t](int property) {
        return t->GetText(t->EventSource().ref, property);
    };
    toolkit.SetHandler(c.超级按钮1, Event::Click, [p, source_text] {
        SelectFromSheet(*p, source_text(tk::prop::kSuperCaption));
    });
    toolkit.SetHandler(c.上一题, Event::Click, [p] { GoPrevious(*p); });
    toolkit.SetHandler(c.下一题, Event::Click, [p] { GoNext(*p); });
    // TextChanged fires on every edit, and JumpTo gets the box's whole current text each time.
    toolkit.SetHandler(c.编辑框1, Event::TextChanged, [p, t, box = c.编辑框1] {
        JumpTo(*p, t->GetText(box, tk::prop::kEditText));
    });
    toolkit.SetHandler(c.单选框1, Event::Click,
                       [p, source_text] { RecordRadio(*p, source_text(tk::prop::kTag)); });
    toolkit.SetHandler(c.选择框1, Event::Click, [p] { RecordChecks(*p); });
    toolkit.SetHandler(c.按钮正确, Event::Click, [p, source_text] {
        RecordJudge(*p, source_text(tk::prop::kButtonCaption));
    });
    toolkit.SetHandler(c.按钮ABCD, Event::Click, [p, source_text] {
        RecordLetter(*p, source_text(tk::prop::kButtonCaption));
    });
    toolkit.SetHandler(c.重新出卷, Event::Click, [p] { StartNewPaper(*p); });
    toolkit.SetHandler(c.交卷, Event::Click, [p] { Submit(*p); });
    toolkit.SetHandler(c.查看题解, Event::Click, [p] { OpenExplanation(*p); });
    toolkit.SetHandler(c.时钟1, Event::Tick, [p] { OnTimerTick(*p); });
}

// Connection runs before OnWindowCreated inside the creation event, because the set-up uses the
// control refs that ConnectExamWindow fills in.
tk::ControlRef LoadExamWindow(ExamWindow& window, const tk::WindowSpec& form) {
    tk::Toolkit& toolkit = window.toolkit;
    return toolkit.LoadWindow(form, [&window, &toolkit] {
        ConnectExamWindow(window, toolkit.EventSource().ref);
        OnWindowCreated(window);
    });
}

}  // namespace mx

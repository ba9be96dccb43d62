#include "window/start_up.h"

#include <array>
#include <string>

#include "core/number_text.h"
#include "engine/countdown.h"
#include "engine/load_paper.h"
#include "engine/navigation.h"
#include "engine/paper.h"
#include "engine/program.h"
#include "engine/question_bank.h"
#include "engine/scoring.h"
#include "toolkit/toolkit.h"

namespace mx {

namespace {

constexpr int kSheetColumns = 25;

void Place(tk::Toolkit& toolkit, tk::ControlRef ref, int left, int top) {
    toolkit.SetInt(ref, tk::prop::kLeft, left);
    toolkit.SetInt(ref, tk::prop::kTop, top);
    toolkit.SetInt(ref, tk::prop::kVisible, 1);
}

void BuildAnswerSheet(Program& program, int rows) {
    tk::Toolkit& toolkit = program.toolkit;
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= kSheetColumns; ++col) {
            const tk::ControlRef button = toolkit.CopyControl(program.controls.超级按钮1);
            Place(toolkit, button, 31 * col - 25, 30 * row - 18);
            const int n = col + kSheetColumns * row - kSheetColumns;
            toolkit.SetText(button, tk::prop::kSuperCaption, NumberText(n));
            toolkit.SetText(button, tk::prop::kTag, NumberText(n));
            program.SheetButtons[n - 1] = button;
        }
    }
}

void BuildOptionControls(Program& program) {
    tk::Toolkit& toolkit = program.toolkit;
    for (int k = 1; k <= 4; ++k) {
        program.OptionChecks[k - 1] = toolkit.CopyControl(program.controls.选择框1);
        Place(toolkit, program.OptionChecks[k - 1], 30, 40 * k + 60);
        program.OptionRadios[k - 1] = toolkit.CopyControl(program.controls.单选框1);
        Place(toolkit, program.OptionRadios[k - 1], 30, 40 * k + 60);
    }
    for (int k = 1; k <= 4; ++k)
        toolkit.SetText(program.OptionRadios[k - 1], tk::prop::kTag, NumberText(k));
    for (int k = 1; k <= 4; ++k)
        toolkit.SetText(program.OptionChecks[k - 1], tk::prop::kTag, NumberText(k));
}

void BuildQuickAnswerButtons(Program& program) {
    tk::Toolkit& toolkit = program.toolkit;
    for (int k = 1; k <= 4; ++k) {
        program.LetterButtons[k - 1] = toolkit.CopyControl(program.controls.按钮ABCD);
        Place(toolkit, program.LetterButtons[k - 1], 16 + 45 * (k - 1), 300);
        toolkit.SetText(program.LetterButtons[k - 1], tk::prop::kButtonCaption,
                        kOptionLetters[static_cast<std::size_t>(k - 1)]);
    }
    program.JudgeButtons[0] = toolkit.CopyControl(program.controls.按钮正确);
    Place(toolkit, program.JudgeButtons[0], 16, 300);
    toolkit.SetText(program.JudgeButtons[0], tk::prop::kButtonCaption, "正确");
    program.JudgeButtons[1] = toolkit.CopyControl(program.controls.按钮正确);
    Place(toolkit, program.JudgeButtons[1], 106, 300);
    toolkit.SetText(program.JudgeButtons[1], tk::prop::kButtonCaption, "错误");
}

}  // namespace

void AllocateControlArrays(Program& program) {
    program.SheetButtons = CheckedArray<tk::ControlRef>(100);
    program.OptionChecks = CheckedArray<tk::ControlRef>(4);
    program.OptionRadios = CheckedArray<tk::ControlRef>(4);
    program.LetterButtons = CheckedArray<tk::ControlRef>(4);
    program.JudgeButtons = CheckedArray<tk::ControlRef>(2);
    program.Answers = CheckedArray<AnswerCode>(100);
}

void ReleaseControlArrays(Program& program) {
    program.SheetButtons.Release();
    program.OptionChecks.Release();
    program.OptionRadios.Release();
    program.LetterButtons.Release();
    program.JudgeButtons.Release();
    program.Answers.Release();
}

int SheetRows(int record_count) {
    return record_count == 50 ? 2 : 4;
}

void OnWindowCreated(Program& program) {
    LoadPaper(program);
    const int rows = SheetRows(program.记录集1.RecordCount());
    BuildAnswerSheet(program, rows);
    // No question was current before, so nothing is re-marked.
    program.views->FocusSheetButton(program.SheetButtons[0]);
    BuildOptionControls(program);
    BuildQuickAnswerButtons(program);
    StartCountdown(program);
    program.ExamMode = kAnswering;
    program.views->ApplyModeLayout();
    program.views->ShowQuestion(0);
    program.CurrentQuestion = 1;
}

void ConnectExamWindow(Program& program, tk::ControlRef window) {
    tk::Toolkit& toolkit = program.toolkit;
    ExamControls& c = program.controls;
    c.考试 = window;
    const auto find = [&](const char* name) { return toolkit.Find(window, name); };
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

    Program* p = &program;
    using tk::Event;
    // Copies of a template raise the template's handlers; the source names the copy.
    toolkit.SetHandler(c.超级按钮1, Event::Click,
                       [p] { SelectFromSheet(*p, p->toolkit.EventSource().ref); });
    toolkit.SetHandler(c.上一题, Event::Click, [p] { GoPrevious(*p); });
    toolkit.SetHandler(c.下一题, Event::Click, [p] { GoNext(*p); });
    toolkit.SetHandler(c.编辑框1, Event::TextChanged, [p] {
        JumpTo(*p, p->toolkit.GetText(p->controls.编辑框1, tk::prop::kEditText));
    });
    toolkit.SetHandler(c.单选框1, Event::Click,
                       [p] { RecordRadio(*p, p->toolkit.EventSource().ref); });
    toolkit.SetHandler(c.选择框1, Event::Click, [p] { RecordChecks(*p); });
    toolkit.SetHandler(c.按钮正确, Event::Click,
                       [p] { RecordJudge(*p, p->toolkit.EventSource().ref); });
    toolkit.SetHandler(c.按钮ABCD, Event::Click,
                       [p] { RecordLetter(*p, p->toolkit.EventSource().ref); });
    toolkit.SetHandler(c.重新出卷, Event::Click, [p] { StartNewPaper(*p); });
    toolkit.SetHandler(c.交卷, Event::Click, [p] { Submit(*p); });
    toolkit.SetHandler(c.查看题解, Event::Click, [p] { OpenExplanation(*p); });
    toolkit.SetHandler(c.时钟1, Event::Tick, [p] { OnTimerTick(*p); });
}

tk::ControlRef LoadExamWindow(Program& program, const tk::WindowSpec& form) {
    tk::Toolkit& toolkit = program.toolkit;
    return toolkit.LoadWindow(form, [&program, &toolkit] {
        ConnectExamWindow(program, toolkit.EventSource().ref);
        OnWindowCreated(program);
    });
}

}  // namespace mx

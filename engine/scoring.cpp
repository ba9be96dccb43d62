#include "engine/scoring.h"

#include "core/number_text.h"
#include "core/web_address.h"
#include "engine/countdown.h"
#include "engine/paper.h"
#include "engine/program.h"
#include "toolkit/toolkit.h"

namespace mx {

namespace {

// The stored answer of the question at 0-based `position`; 0 where there is no row.
AnswerCode StoredAnswer(Program& program, std::int32_t position) {
    AnswerCode answer = 0;
    program.记录集1.Move(position);
    program.记录集1.ReadInt("answer", answer);
    return answer;
}

}  // namespace

std::string ScoreCaption(int score) {
    return "本次得分:" + NumberText(score) + "分";
}

std::string ResultMessage(int score) {
    if (score >= kPassMark)
        return "恭喜您考试过关,您的得分为:" + NumberText(score) + "分";
    return "对不起,您末通过考试,您的得分为:" + NumberText(score) + "分";
}

void Submit(Program& program) {
    const int count = ProfileQuestionCount(program.ProfileCode);
    // Only questions that the paper really has, on the sheet, are scored: a short paper
    // must not earn points for the missing ones that the user left unanswered, nor a paper
    // longer than the sheet for the ones the user could never reach.
    const std::int32_t size = ReachableSize(program);
    int score = 0;
    for (int i = 1; i <= count && i <= size; ++i) {
        if (program.Answers[i - 1] == StoredAnswer(program, i - 1)) {
            score += PointsPerRight(program.ProfileCode);
        }
    }
    program.toolkit.SetText(program.controls.本次得分, tk::prop::kLabelCaption,
                            ScoreCaption(score));
    // The countdown keeps ticking while the box is open; it stops only afterwards.
    program.toolkit.ShowMessage(ResultMessage(score));

    program.ExamMode = kReviewing;
    program.views->ApplyModeLayout();
    StopCountdown(program);

    for (int j = 1; j <= count; ++j) {
        const tk::ControlRef button = program.SheetButtons[j - 1];
        if (button.IsEmpty())
            continue;  // a two-row sheet under a "km1" profile
        SheetLook look = SheetLook::Plain;
        if (j <= size) {
            look = program.Answers[j - 1] == StoredAnswer(program, j - 1) ? SheetLook::Right
                                                                          : SheetLook::Wrong;
        }
        program.views->ApplySheetLook(button, look);
    }

    program.CurrentQuestion = 1;
    program.views->ShowQuestion(0);
    program.views->FocusSheetButton(program.SheetButtons[0]);
    program.views->ShowVerdict(program.CurrentQuestion - 1);
}

void OpenExplanation(Program& program) {
    // Only a web page is ever opened: the tag holds an address made from the bank's base,
    // and the desktop would run a file: or relative address as a local file or program.
    const std::string address = program.toolkit.GetText(program.controls.查看题解, tk::prop::kTag);
    if (!IsWebAddress(address))
        return;
    program.toolkit.OpenWebAddress(address);
}

}  // namespace mx

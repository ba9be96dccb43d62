#include "engine/scoring.h"

#include "core/number_text.h"
#include "core/web_address.h"
#include "engine/countdown.h"
#include "engine/exam_display.h"
#include "engine/paper.h"
#include "engine/program.h"

namespace mx {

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
    program.view->ShowScore(ScoreCaption(score));
    // The countdown keeps ticking while the box is open; it stops only afterwards.
    program.view->ShowMessage(ResultMessage(score));

    program.ExamMode = kReviewing;
    ApplyModeLayout(program);
    StopCountdown(program);

    for (int j = 1; j <= count; ++j) {
        if (j > program.SheetSize)
            continue;  // a two-row sheet under a "km1" profile
        SheetLook look = SheetLook::Plain;
        if (j <= size) {
            look = program.Answers[j - 1] == StoredAnswer(program, j - 1) ? SheetLook::Right
                                                                          : SheetLook::Wrong;
        }
        program.view->ApplySheetLook(j, look);
    }

    program.CurrentQuestion = 1;
    ShowQuestion(program, 0);
    FocusSheetButton(program, 1);
    ShowVerdict(program, program.CurrentQuestion - 1);
}

void OpenExplanation(Program& program) {
    // Only a web page is ever opened: the tag holds an address made from the bank's base,
    // and the desktop would run a file: or relative address as a local file or program.
    const std::string address = program.view->ExplanationAddress();
    if (!IsWebAddress(address))
        return;
    program.view->OpenWebAddress(address);
}

}  // namespace mx

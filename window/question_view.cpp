// The question view: one question with its picture and the option controls that fit
// its type and the exam mode, and in review its verdict and correct answer.
#include <array>
#include <string>
#include <utility>

#include "core/number_text.h"
#include "toolkit/toolkit.h"
#include "window/colours.h"
#include "window/exam_window.h"

namespace mx {

namespace {

// The toolkit takes visibility as an integer property, so the flag is written as 1 or 0.
void SetVisible(tk::Toolkit& toolkit, tk::ControlRef ref, bool visible) {
    toolkit.SetInt(ref, tk::prop::kVisible, visible ? 1 : 0);
}

// Radios and checks both keep their caption under kCheckCaption, so one helper serves both kinds.
void SetOptionCaption(tk::Toolkit& toolkit, tk::ControlRef ref, const std::string& caption) {
    toolkit.SetText(ref, tk::prop::kCheckCaption, caption);
}

// True/false and single-choice questions are answered with the option radios: the first
// two always, the last two for single choice only; their quick-answer buttons follow.
void ShowRadioOptions(ExamWindow& window, const std::array<std::string, 4>& items, bool four,
                      bool answering) {
    // For true/false, `four` is false: radios 0 and 1 are shown with their captions, radios 2 and
    // 3 are hidden, and while answering the two judge buttons show. For single choice all four
    // radios and, while answering, the four letter buttons show. All checks are hidden first, so
    // no multiple-choice controls linger.
    tk::Toolkit& toolkit = window.toolkit;
    for (int k = 0; k < 4; ++k)
        SetVisible(toolkit, window.OptionChecks[k], false);
    for (int k = 0; k < 2; ++k)
        SetVisible(toolkit, window.OptionRadios[k], true);
    SetOptionCaption(toolkit, window.OptionRadios[0], items[0]);
    SetOptionCaption(toolkit, window.OptionRadios[1], items[1]);
    for (int k = 2; k < 4; ++k)
        SetVisible(toolkit, window.OptionRadios[k], four);
    if (four) {
        SetOptionCaption(toolkit, window.OptionRadios[2], items[2]);
        SetOptionCaption(toolkit, window.OptionRadios[3], items[3]);
    }
    // Judge buttons belong to true/false and letter buttons to single choice, each only while
    // answering; in review neither set shows.
    for (int k = 0; k < 2; ++k)
        SetVisible(toolkit, window.JudgeButtons[k], answering && !four);
    for (int k = 0; k < 4; ++k)
        SetVisible(toolkit, window.LetterButtons[k], answering && four);
}

// Multiple choice shows all four checks with captions and hides every radio and both judge
// buttons. The letter buttons still serve as quick answers while answering.
void ShowCheckOptions(ExamWindow& window, const std::array<std::string, 4>& items, bool answering) {
    tk::Toolkit& toolkit = window.toolkit;
    for (int k = 0; k < 4; ++k)
        SetVisible(toolkit, window.OptionChecks[k], true);
    for (int k = 0; k < 4; ++k)
        SetOptionCaption(toolkit, window.OptionChecks[k], items[static_cast<std::size_t>(k)]);
    for (int k = 0; k < 4; ++k)
        SetVisible(toolkit, window.OptionRadios[k], false);
    for (int k = 0; k < 2; ++k)
        SetVisible(toolkit, window.JudgeButtons[k], false);
    for (int k = 0; k < 4; ++k)
        SetVisible(toolkit, window.LetterButtons[k], answering);
}

}  // namespace

// `position` is 0-based, so position 0 gives the title "1、…". A type other than the three handled
// leaves the option controls as the previous question set them.
void ExamWindow::ShowQuestion(std::int32_t position, PaperQuestion question, bool answering) {
    // Moved, not copied: a picture may be tens of megabytes.
    toolkit.SetProperty(controls.图片框1, tk::prop::kPicture, tk::prop::kNoSubIndex,
                        tk::PropValue(std::move(question.picture)));
    toolkit.SetText(controls.问题标签, tk::prop::kLabelCaption,
                    NumberText(position + 1) + "、" + question.title);

    // Captions follow visibility; hidden options keep what an earlier question left.
    switch (question.type) {
        case kTrueFalse:
        case kSingleChoice:
            ShowRadioOptions(*this, question.items, question.type == kSingleChoice, answering);
            break;
        case kMultipleChoice:
            ShowCheckOptions(*this, question.items, answering);
            break;
        default:
            break;
    }

    // Every radio and check is cleared after the options are shown, whatever the type.
    // RestoreSelection relies on this to set only the options that are chosen.
    for (int k = 0; k < 4; ++k)
        toolkit.SetInt(OptionChecks[k], tk::prop::kCheckState, 0);
    for (int k = 0; k < 4; ++k)
        toolkit.SetInt(OptionRadios[k], tk::prop::kCheckState, 0);
}

// For radios the stored answer is compared with 1 to 4: answer 3 checks OptionRadios[2], and a
// value outside that range checks nothing. For other types, each check whose number
// AnswerNamesOption accepts is set.
void ExamWindow::RestoreSelection(std::int32_t /*number*/, std::int32_t type, AnswerCode answer) {
    if (type == kTrueFalse || type == kSingleChoice) {
        for (int k = 1; k <= 4; ++k) {
            if (answer == k)
                toolkit.SetInt(OptionRadios[k - 1], tk::prop::kCheckState, 1);
        }
        return;
    }
    // Only checks: ShowQuestion has unchecked everything already.
    for (int k = 1; k <= 4; ++k) {
        if (AnswerNamesOption(answer, k))
            toolkit.SetInt(OptionChecks[k - 1], tk::prop::kCheckState, 1);
    }
}

// The two lists have no control in common, so each mode shows exactly one of them and the other is
// hidden.
void ExamWindow::ApplyModeLayout(bool answering) {
    const ExamControls& c = controls;
    for (const tk::ControlRef ref : {c.标签2, c.编辑框1, c.标签3, c.自动下一题, c.交卷})
        SetVisible(toolkit, ref, answering);
    for (const tk::ControlRef ref :
         {c.本次得分, c.重新出卷, c.答题状况, c.正确答案, c.对错, c.查看题解}) {
        SetVisible(toolkit, ref, !answering);
    }
}

// The caption and colour are first chosen by `right` (blue on right, red on wrong). An unanswered
// question then overwrites both with "您没有作答" in red, whatever `right` says. 对错 is written only
// when a correct answer is given, otherwise it keeps its earlier text. The explanation goes into
// 查看题解's tag, and that button shows only when one exists.
void ExamWindow::ShowVerdict(std::int32_t /*position*/, const Verdict& verdict) {
    const ExamControls& c = controls;
    toolkit.SetText(c.答题状况, tk::prop::kLabelCaption,
                    verdict.right ? "恭喜您，答对了" : "遗憾，您答错了");
    toolkit.SetInt(c.答题状况, tk::prop::kLabelTextColour, verdict.right ? kBlue : kRed);
    if (!verdict.answered) {
        toolkit.SetText(c.答题状况, tk::prop::kLabelCaption, "您没有作答");
        toolkit.SetInt(c.答题状况, tk::prop::kLabelTextColour, kRed);
    }
    if (verdict.correct)
        toolkit.SetText(c.对错, tk::prop::kLabelCaption, *verdict.correct);
    if (verdict.explanation) {
        toolkit.SetText(c.查看题解, tk::prop::kTag, *verdict.explanation);
        SetVisible(toolkit, c.查看题解, true);
    } else {
        SetVisible(toolkit, c.查看题解, false);
    }
}

}  // namespace mx

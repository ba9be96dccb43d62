#include "window/question_view.h"

#include <array>
#include <string>
#include <utility>

#include "core/number_text.h"
#include "core/picture_path.h"
#include "engine/program.h"
#include "engine/question_bank.h"
#include "toolkit/toolkit.h"
#include "window/colours.h"

namespace mx {

namespace {

void SetVisible(Program& program, tk::ControlRef ref, bool visible) {
    program.toolkit.SetInt(ref, tk::prop::kVisible, visible ? 1 : 0);
}

void SetOptionCaption(Program& program, tk::ControlRef ref, const std::string& caption) {
    program.toolkit.SetText(ref, tk::prop::kCheckCaption, caption);
}

// True/false and single-choice questions are answered with the option radios: the first
// two always, the last two for single choice only; their quick-answer buttons follow.
void ShowRadioOptions(Program& program, const std::array<std::string, 4>& items, bool four,
                      bool answering) {
    for (int k = 0; k < 4; ++k)
        SetVisible(program, program.OptionChecks[k], false);
    for (int k = 0; k < 2; ++k)
        SetVisible(program, program.OptionRadios[k], true);
    SetOptionCaption(program, program.OptionRadios[0], items[0]);
    SetOptionCaption(program, program.OptionRadios[1], items[1]);
    for (int k = 2; k < 4; ++k)
        SetVisible(program, program.OptionRadios[k], four);
    if (four) {
        SetOptionCaption(program, program.OptionRadios[2], items[2]);
        SetOptionCaption(program, program.OptionRadios[3], items[3]);
    }
    for (int k = 0; k < 2; ++k)
        SetVisible(program, program.JudgeButtons[k], answering && !four);
    for (int k = 0; k < 4; ++k)
        SetVisible(program, program.LetterButtons[k], answering && four);
}

}  // namespace

void ShowQuestion(Program& program, std::int32_t position) {
    db::RecordSet& records = program.记录集1;
    std::string title;
    std::array<std::string, 4> items;
    std::string picture;
    records.Move(position);
    records.ReadInt("type", program.CurrentType);
    records.ReadText("title", title);
    records.ReadText("item1", items[0]);
    records.ReadText("item2", items[1]);
    records.ReadText("item3", items[2]);
    records.ReadText("item4", items[3]);
    records.ReadText("picture", picture);

    tk::Toolkit& toolkit = program.toolkit;
    std::string bytes =
        picture.empty() ? std::string() : ReadPictureBytes(program.directory, picture);
    // Moved, not copied: a picture may be tens of megabytes.
    toolkit.SetProperty(program.controls.图片框1, tk::prop::kPicture, tk::prop::kNoSubIndex,
                        tk::PropValue(std::move(bytes)));
    toolkit.SetText(program.controls.问题标签, tk::prop::kLabelCaption,
                    NumberText(position + 1) + "、" + title);

    const bool answering = program.ExamMode == kAnswering;
    // Captions follow visibility; hidden options keep what an earlier question left.
    switch (program.CurrentType) {
        case kTrueFalse:
        case kSingleChoice:
            ShowRadioOptions(program, items, program.CurrentType == kSingleChoice, answering);
            break;
        case kMultipleChoice:
            for (int k = 0; k < 4; ++k)
                SetVisible(program, program.OptionChecks[k], true);
            for (int k = 0; k < 4; ++k) {
                SetOptionCaption(program, program.OptionChecks[k],
                                 items[static_cast<std::size_t>(k)]);
            }
            for (int k = 0; k < 4; ++k)
                SetVisible(program, program.OptionRadios[k], false);
            for (int k = 0; k < 2; ++k)
                SetVisible(program, program.JudgeButtons[k], false);
            for (int k = 0; k < 4; ++k)
                SetVisible(program, program.LetterButtons[k], answering);
            break;
        default:
            break;
    }

    for (int k = 0; k < 4; ++k)
        toolkit.SetInt(program.OptionChecks[k], tk::prop::kCheckState, 0);
    for (int k = 0; k < 4; ++k)
        toolkit.SetInt(program.OptionRadios[k], tk::prop::kCheckState, 0);
}

void RestoreSelection(Program& program, std::int32_t number) {
    const AnswerCode answer = program.Answers[number - 1];
    tk::Toolkit& toolkit = program.toolkit;
    if (program.CurrentType == kTrueFalse || program.CurrentType == kSingleChoice) {
        for (int k = 1; k <= 4; ++k) {
            if (answer == k)
                toolkit.SetInt(program.OptionRadios[k - 1], tk::prop::kCheckState, 1);
        }
        return;
    }
    // Only checks: ShowQuestion has unchecked everything already.
    for (int k = 1; k <= 4; ++k) {
        if (AnswerNamesOption(answer, k)) {
            toolkit.SetInt(program.OptionChecks[k - 1], tk::prop::kCheckState, 1);
        }
    }
}

void ApplyModeLayout(Program& program) {
    const ExamControls& c = program.controls;
    const bool answering = program.ExamMode == kAnswering;
    for (const tk::ControlRef ref : {c.标签2, c.编辑框1, c.标签3, c.自动下一题, c.交卷}) {
        SetVisible(program, ref, answering);
    }
    for (const tk::ControlRef ref :
         {c.本次得分, c.重新出卷, c.答题状况, c.正确答案, c.对错, c.查看题解}) {
        SetVisible(program, ref, !answering);
    }
}

void ShowVerdict(Program& program, std::int32_t position) {
    db::RecordSet& records = program.记录集1;
    AnswerCode stored = 0;
    std::int32_t explain_id = 0;
    std::int32_t type = 0;
    records.Move(position);
    records.ReadInt("answer", stored);
    records.ReadInt("explainid", explain_id);
    records.ReadInt("type", type);

    tk::Toolkit& toolkit = program.toolkit;
    const ExamControls& c = program.controls;
    const AnswerCode answer = program.Answers[program.CurrentQuestion - 1];
    const bool right = answer == stored;
    toolkit.SetText(c.答题状况, tk::prop::kLabelCaption,
                    right ? "恭喜您，答对了" : "遗憾，您答错了");
    toolkit.SetInt(c.答题状况, tk::prop::kLabelTextColour, right ? kBlue : kRed);
    if (answer == 0) {
        toolkit.SetText(c.答题状况, tk::prop::kLabelCaption, "您没有作答");
        toolkit.SetInt(c.答题状况, tk::prop::kLabelTextColour, kRed);
    }

    if (type == kTrueFalse)
        toolkit.SetText(c.对错, tk::prop::kLabelCaption, JudgementText(stored));
    if (type == kSingleChoice || type == kMultipleChoice) {
        toolkit.SetText(c.对错, tk::prop::kLabelCaption, AnswerLetters(stored));
    }

    if (explain_id != 0 && IsBefore(program.ExplainDate, program.clock.Now())) {
        toolkit.SetText(c.查看题解, tk::prop::kTag,
                        ExplanationAddress(ExplainBase(program), explain_id));
        SetVisible(program, c.查看题解, true);
    } else {
        SetVisible(program, c.查看题解, false);
    }
}

}  // namespace mx

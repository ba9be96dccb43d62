#include "engine/exam_display.h"

#include <string>
#include <utility>

#include "core/picture_path.h"
#include "engine/program.h"

namespace mx {

namespace {

// The look of the button of a question that is being left.
SheetLook LeftLook(Program& program, std::int32_t number) {
    const AnswerCode answer = program.Answers[number - 1];
    if (program.ExamMode == kAnswering)
        return answer != 0 ? SheetLook::Answered : SheetLook::Unanswered;
    // Beyond the end of a short paper there is no question to be right or wrong about.
    if (number > PaperSize(program))
        return SheetLook::Plain;
    return answer == StoredAnswer(program, number - 1) ? SheetLook::Right : SheetLook::Wrong;
}

}  // namespace

AnswerCode StoredAnswer(Program& program, std::int32_t position) {
    AnswerCode answer = 0;
    program.记录集1.Move(position);
    program.记录集1.ReadInt("answer", answer);
    return answer;
}

void ShowQuestion(Program& program, std::int32_t position) {
    db::RecordSet& records = program.记录集1;
    PaperQuestion question;
    std::string picture;
    records.Move(position);
    records.ReadInt("type", program.CurrentType);
    records.ReadText("title", question.title);
    records.ReadText("item1", question.items[0]);
    records.ReadText("item2", question.items[1]);
    records.ReadText("item3", question.items[2]);
    records.ReadText("item4", question.items[3]);
    records.ReadText("picture", picture);
    question.type = program.CurrentType;
    if (!picture.empty())
        question.picture = ReadPictureBytes(program.directory, picture);
    // Moved, not copied, all the way to the picture box: a picture may be tens of megabytes.
    program.view->ShowQuestion(position, std::move(question), program.ExamMode == kAnswering);
}

void RestoreSelection(Program& program, std::int32_t number) {
    program.view->RestoreSelection(number, program.CurrentType, program.Answers[number - 1]);
}

void ApplyModeLayout(Program& program) {
    program.view->ApplyModeLayout(program.ExamMode == kAnswering);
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

    const AnswerCode answer = program.Answers[program.CurrentQuestion - 1];
    Verdict verdict;
    verdict.answered = answer != 0;
    verdict.right = answer == stored;
    if (type == kTrueFalse)
        verdict.correct = JudgementText(stored);
    if (type == kSingleChoice || type == kMultipleChoice)
        verdict.correct = AnswerLetters(stored);
    if (explain_id != 0 && IsBefore(program.ExplainDate, program.clock.Now()))
        verdict.explanation = ExplanationAddress(ExplainBase(program), explain_id);
    program.view->ShowVerdict(position, verdict);
}

void FocusSheetButton(Program& program, std::int32_t target) {
    // The button being left is re-marked before the target is highlighted, so that
    // focusing the current button (after a submission or a new paper) leaves it
    // highlighted.
    const std::int32_t left = program.CurrentQuestion;
    const SheetLook left_look = left != 0 ? LeftLook(program, left) : SheetLook::Plain;
    program.view->FocusSheetButton(target, left, left_look);
    program.CurrentQuestion = target;
}

}  // namespace mx

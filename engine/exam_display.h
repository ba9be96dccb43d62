#pragma once
// What the rules put on screen: the question, the selection, the layout of the mode, the
// verdict and the answer sheet's highlight. Each reads what it needs from the paper (the
// one place that moves 记录集1's cursor) and hands plain values to the view.
#include <cstdint>

#include "engine/question_bank.h"

namespace mx {

struct Program;

// `position` is the 0-based record position (question number - 1). Sets CurrentType.
void ShowQuestion(Program& program, std::int32_t position);
// Checks the options named by the stored answer of question `number` (1-based).
void RestoreSelection(Program& program, std::int32_t number);
// Shows the panels of the current ExamMode and hides the others.
void ApplyModeLayout(Program& program);
// The verdict on the question at `position`, its correct answer and explanation link.
void ShowVerdict(Program& program, std::int32_t position);
// Re-marks the button of the question being left, then highlights the button of
// question `target` and makes it current.
void FocusSheetButton(Program& program, std::int32_t target);

// The stored answer of the question at 0-based `position`; 0 where there is no row.
AnswerCode StoredAnswer(Program& program, std::int32_t position);

}  // namespace mx

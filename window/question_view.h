#pragma once
// The question view: one question with its picture and the option controls that fit
// its type and the exam mode, and in review its verdict and correct answer.
#include <cstdint>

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

}  // namespace mx

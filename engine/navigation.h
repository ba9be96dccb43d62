#pragma once
// Moving between the questions of a paper, recording answers, and starting a new
// paper. Each operation is bound to one control event; a failed guard does nothing.
#include <string>

#include "toolkit/control_ref.h"

namespace mx {

struct Program;

void SelectFromSheet(Program& program, tk::ControlRef button);
void GoPrevious(Program& program);
void GoNext(Program& program);
// `text` is the jump box's whole text after each change.
void JumpTo(Program& program, const std::string& text);

void RecordRadio(Program& program, tk::ControlRef radio);
void RecordChecks(Program& program);
void RecordJudge(Program& program, tk::ControlRef button);
void RecordLetter(Program& program, tk::ControlRef button);
void AutoAdvance(Program& program);

void StartNewPaper(Program& program);

}  // namespace mx

#pragma once
// Moving between the questions of a paper, recording answers, and starting a new
// paper. Each operation is bound to one control event; a failed guard does nothing.
#include <string>

namespace mx {

struct Program;

// The controls' texts are passed as the window holds them: a sheet button's caption, a
// radio's tag, a quick-answer button's caption.
void SelectFromSheet(Program& program, const std::string& caption);
void GoPrevious(Program& program);
void GoNext(Program& program);
// `text` is the jump box's whole text after each change.
void JumpTo(Program& program, const std::string& text);

void RecordRadio(Program& program, const std::string& tag);
void RecordChecks(Program& program);
void RecordJudge(Program& program, const std::string& caption);
void RecordLetter(Program& program, const std::string& caption);
void AutoAdvance(Program& program);

void StartNewPaper(Program& program);

}  // namespace mx

#pragma once
// Start-up: the program's arrays, the window set-up that turns the form's templates
// into the answer sheet, option controls and quick-answer buttons, and the release.
#include "toolkit/control_ref.h"
#include "toolkit/form_def.h"

namespace mx {

struct Program;

// The six arrays with their element counts, zero-filled.
void AllocateControlArrays(Program& program);
void ReleaseControlArrays(Program& program);

// The rows of the answer sheet: 2 for a paper of exactly 50 records, else 4.
int SheetRows(int record_count);

// The creation event of 考试: the set-up actions, in their fixed order.
void OnWindowCreated(Program& program);

// Looks up the named controls of the created window and binds the event handlers.
void ConnectExamWindow(Program& program, tk::ControlRef window);

// Loads the window from `form`; its creation event connects the window and runs
// OnWindowCreated before the window is shown. Program::views must be set.
tk::ControlRef LoadExamWindow(Program& program, const tk::WindowSpec& form);

}  // namespace mx

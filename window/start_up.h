#pragma once
// Start-up: the program's arrays, the window set-up that turns the form's templates
// into the answer sheet, option controls and quick-answer buttons, and the release.
#include "toolkit/control_ref.h"
#include "toolkit/form_def.h"

namespace mx {

class ExamWindow;

// The six arrays with their element counts, zero-filled: the window's five arrays of
// controls and the program's answers.
void AllocateControlArrays(ExamWindow& window);
void ReleaseControlArrays(ExamWindow& window);

// The rows of the answer sheet: 2 for a paper of exactly 50 records, else 4.
int SheetRows(int record_count);

// The creation event of 考试: the set-up actions, in their fixed order.
void OnWindowCreated(ExamWindow& window);

// Looks up the named controls of the created window and binds the event handlers.
void ConnectExamWindow(ExamWindow& window, tk::ControlRef created);

// Loads the window from `form`; its creation event connects the window and runs
// OnWindowCreated before the window is shown. The program's view must be `window`.
tk::ControlRef LoadExamWindow(ExamWindow& window, const tk::WindowSpec& form);

}  // namespace mx

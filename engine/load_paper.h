#pragma once
// Loading a paper into the window: the configuration row, then the paper's questions.

namespace mx {

struct Program;

// Reads the configuration, sets the caption, the deadline and the profile, and
// opens 记录集1 on a freshly ordered paper.
void LoadPaper(Program& program);

}  // namespace mx

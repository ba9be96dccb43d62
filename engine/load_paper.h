#pragma once
// Loading a paper into the window: the configuration row, then the paper's questions.

#include <string>

namespace mx {

struct Program;

// What the window tells the user when config.ksmode names no profile (ProfileOf gives 0).
std::string UnknownProfileMessage(const std::string& ksmode);

// Reads the configuration, sets the caption, the deadline and the profile, and
// opens 记录集1 on a freshly ordered paper.
void LoadPaper(Program& program);

}  // namespace mx

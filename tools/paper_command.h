#pragma once
// `mockexam-bank paper`: the SQL the program sends for the bank's profile and the
// paper it gets back.
#include <optional>
#include <string>

#include "engine/paper.h"

namespace mx::tools {

// "s1,s2,s3" as three numbers; false with a message otherwise.
bool ParseSeeds(const std::string& text, PaperSeeds& seeds, std::string& message);

// Without seeds they are drawn as the program draws them. Prints the SQL on the first
// line, then "number<TAB>id<TAB>type<TAB>answer" and one such line per question.
// 0 done, 2 unusable input (no file, no profile, a failing query).
int RunPaper(const std::string& file, const std::optional<PaperSeeds>& seeds);

}  // namespace mx::tools

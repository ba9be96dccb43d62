#pragma once
// The known name nearest to a mistyped one, for "did you mean" hints.
#include <string>
#include <vector>

namespace mx::tools {

// The name of `names` fewest single-character edits away from `typed` (the first of
// equals); "" when `names` is empty.
std::string ClosestName(const std::string& typed, const std::vector<std::string>& names);

}  // namespace mx::tools

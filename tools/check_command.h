#pragma once
// `mockexam-bank check`: every rule of bank_lint over a bank file.
#include <string>

namespace mx::tools {

// Findings on stdout, one a line. `pictures` "" means the folder picture beside the
// bank. 0 no problems (notes allowed), 1 problems found, 2 the file is unusable.
int RunCheck(const std::string& file, const std::string& pictures);

}  // namespace mx::tools

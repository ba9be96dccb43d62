#pragma once
// Letter case as Access and Windows file names ignore it: ASCII letters only, so that
// the bytes of Chinese names are never folded.
#include <string>
#include <string_view>

namespace mx {

std::string AsciiLower(std::string_view text);
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace mx

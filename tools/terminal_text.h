#pragma once
// Text from a bank on its way to the terminal.
#include <string>
#include <string_view>

namespace mx::tools {

// `text` with each control character (core/control_characters.h) written as an escape:
// "\u202E", "\u001B", "\u0009". A bank's text could otherwise send the terminal commands
// (ESC), break a finding's line, or turn the rest of the line around (U+202E), so that what
// the user reads is not what the bank holds. Other characters, and bytes that are not UTF-8
// (which no UTF-8 terminal takes for a control), stay as they are.
std::string TerminalText(std::string_view text);

}  // namespace mx::tools

#pragma once
// The bank writer's errors worded for the bank tool, in the user's language (tool_locale.h).
#include <string>

#include "db/write_error.h"

namespace mx::tools {

// A whole sentence about the bank being written to `output`: "cannot write OUT: why".
std::string WriteErrorText(const db::WriteError& error, const std::string& output);

}  // namespace mx::tools

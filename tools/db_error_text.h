#pragma once
// The database layer's errors worded for the bank tool, in the user's language
// (tool_locale.h): each a whole sentence naming the file, so that no line mixes two
// languages.
#include <string>

#include "db/db_error.h"

namespace mx::tools {

std::string DbErrorText(const db::DbError& error);

}  // namespace mx::tools

#pragma once
// The words the bank's findings are made of, in the user's language (tool_locale.h): the
// names of column and question types, and where in a table a finding is.
#include <cstddef>
#include <cstdint>
#include <string>

#include "db/value.h"

namespace mx::tools {

// The column type as Access names it: "Long Integer", "Memo", ...
const char* TypeName(db::ColumnType type);
// "true/false", "single-choice", "multiple-choice", or "unknown" for another number.
const char* QuestionTypeName(std::int64_t type);

// Where in shiti a finding is: "row 5", "id 17", "id 17 (row 5)".
std::string RowLabel(std::size_t row);
std::string IdLabel(const std::string& id);
std::string IdRowLabel(const std::string& id, std::size_t row);

// The fix for a type that is no question type.
const char* TypeFix();

}  // namespace mx::tools

#pragma once
// The columns a question bank is built with, and how a CSV field becomes a value of
// its column. Only what cannot be stored is refused here; what is merely wrong for
// the exam is left to the lint rules.
#include <string>
#include <string_view>
#include <vector>

#include "db/jet4_writer.h"
#include "db/value.h"

namespace mx::tools {

inline constexpr const char* kConfigTable = "config";
inline constexpr const char* kQuestionTable = "shiti";

// The bank's tables with their columns in the order they are written.
const std::vector<db::WriteColumn>& ConfigColumns();
const std::vector<db::WriteColumn>& QuestionColumns();

// A column a bank may leave out (the config table's explainbase): a CSV file without it
// gives a table without it.
bool IsOptionalColumn(std::string_view column);

// A CSV field as a value of `column`: an empty field is NULL. False with a message
// (without the location) when the text cannot be stored in the column.
bool ParseField(const db::WriteColumn& column, std::string_view text, db::WriteValue& value,
                std::string& message);

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" as a date-time; false for anything else,
// including dates that do not exist.
bool ParseDateTime(std::string_view text, double& days);

// The reader's view of written tables, for the rules that run on both.
db::ColumnType ReadTypeOf(db::WriteType type);
db::Value ReadValueOf(const db::WriteValue& value, db::WriteType type);

}  // namespace mx::tools

/*
 * Maps column types and question-type numbers to their display words, and builds the labels that
 * place a finding in shiti; every word goes through Translate, so it comes out in the user's
 * language.
 */
#include "finding_words.h"

#include "tool_locale.h"

namespace mx::tools {

const char* TypeName(db::ColumnType type) {
    switch (type) {
        case db::ColumnType::Bool:
            return Translate("Yes/No");
        case db::ColumnType::Byte:
            return Translate("Byte");
        case db::ColumnType::Int:
            return Translate("Integer");
        case db::ColumnType::Long:
            return Translate("Long Integer");
        case db::ColumnType::Money:
            return Translate("Currency");
        case db::ColumnType::Float:
            return Translate("Single");
        case db::ColumnType::Double:
            return Translate("Double");
        case db::ColumnType::DateTime:
            return Translate("Date/Time");
        case db::ColumnType::Binary:
            return Translate("Binary");
        case db::ColumnType::Text:
            return Translate("Text");
        case db::ColumnType::Ole:
            return Translate("OLE Object");
        case db::ColumnType::Memo:
            return Translate("Memo");
        case db::ColumnType::Guid:
            return Translate("Replication ID");
        case db::ColumnType::Numeric:
            return Translate("Decimal");
        case db::ColumnType::Unreadable:
            return Translate("an unreadable type");
    }
    // Reached only for a value outside the listed enumerators, since every listed case returns.
    return Translate("an unknown type");
}

// Only 0, 1 and 2 are question types, the same three numbers TypeFix tells the user to write.
const char* QuestionTypeName(std::int64_t type) {
    switch (type) {
        case 0:
            return Translate("true/false");
        case 1:
            return Translate("single-choice");
        case 2:
            return Translate("multiple-choice");
        default:
            return Translate("unknown");
    }
}

// The row number is printed as the caller gives it: 5 gives "row 5" before translation.
std::string RowLabel(std::size_t row) {
    return Fill(Translate("row {row}"), {{"row", std::to_string(row)}});
}
std::string IdLabel(const std::string& id) {
    return Fill(Translate("id {id}"), {{"id", id}});
}
// Used when a finding has both an id and a row, e.g. "id 17 (row 5)".
std::string IdRowLabel(const std::string& id, std::size_t row) {
    return Fill(Translate("id {id} (row {row})"), {{"id", id}, {"row", std::to_string(row)}});
}

const char* TypeFix() {
    return Translate("write 0 (true/false), 1 (single choice) or 2 (multiple choice)");
}

}  // namespace mx::tools

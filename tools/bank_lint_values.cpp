/*
 * Out-of-line helpers for the lint rules: blank detection, number wording, case-insensitive column
 * lookup and the wording of a row's place.
 */
#include "bank_lint_values.h"

#include "core/ascii_case.h"
#include "finding_words.h"

namespace mx::tools::lint {

bool IsBlank(const std::string& text) {
    std::string_view rest = text;
    // Each step consumes one ASCII blank or the three-byte ideographic space. Any other byte
    // returns false, so "" and " \xE3\x80\x80" are blank but " a" is not.
    while (!rest.empty()) {
        if (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r' ||
            rest.front() == '\n') {
            rest.remove_prefix(1);
        } else if (rest.starts_with("\xE3\x80\x80")) {  // the ideographic space
            rest.remove_prefix(3);
        } else {
            return false;
        }
    }
    return true;
}

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

std::optional<std::size_t> ColumnIndex::Find(std::string_view name) const {
    // The first case-insensitive match wins. `columns` must be set before Find is called.
    for (std::size_t i = 0; i < columns->size(); ++i) {
        if (SameIgnoringAsciiCase((*columns)[i].name, name))
            return i;
    }
    return std::nullopt;
}

std::string RowPlace::Text() const {
    // Once the id is set, the label uses the id formatted as its column type; otherwise it falls
    // back to the 1-based row number.
    return id != nullptr ? IdLabel(db::ValueText(*id, id_type)) : RowLabel(row);
}

}  // namespace mx::tools::lint

#pragma once
// What the bank's rules read from a row: the kind of a column, a cell as a whole number or
// as text, and where a finding about the row is.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "db/value.h"

namespace mx::tools::lint {

// Read for every row, so kept where the compiler can inline them.
inline bool IsIntegerType(db::ColumnType type) {
    return type == db::ColumnType::Byte || type == db::ColumnType::Int ||
           type == db::ColumnType::Long;
}

inline bool IsNumericType(db::ColumnType type) {
    return IsIntegerType(type) || type == db::ColumnType::Money || type == db::ColumnType::Float ||
           type == db::ColumnType::Double || type == db::ColumnType::Numeric;
}

// A whole number, stored as one or as a real with no fraction.
inline std::optional<std::int64_t> IntegerOf(const db::Value& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (const auto* real = std::get_if<double>(&value)) {
        if (*real == static_cast<double>(static_cast<std::int64_t>(*real))) {
            return static_cast<std::int64_t>(*real);
        }
    }
    return std::nullopt;
}

// The text of a text cell; "" for any other.
inline const std::string& TextOf(const db::Value& value) {
    static const std::string none;
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : none;
}

// Blanks alone show as nothing, so they count as empty.
bool IsBlank(const std::string& text);
std::string Number(std::int64_t value);

// The column positions the rules read, looked up once per table.
struct ColumnIndex {
    const std::vector<db::Column>* columns = nullptr;
    std::optional<std::size_t> Find(std::string_view name) const;
};

// Where a row's findings are: "id 17", or "row 5" while the id is unusable. Worded only
// for a finding, since nearly every row of a bank has none.
struct RowPlace {
    std::size_t row = 0;            // 1-based
    const db::Value* id = nullptr;  // the row's id, once it can name the row
    db::ColumnType id_type = db::ColumnType::Long;
    std::string Text() const;
};

}  // namespace mx::tools::lint

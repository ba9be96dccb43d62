/*
 * Renders a cell as record-set text, choosing by which alternative the Value holds; the column
 * type matters only for printing Bool integers.
 */
#include "db/value.h"

#include "core/date_time.h"
#include "core/number_text.h"

namespace mx::db {

std::string ValueText(const Value& value, ColumnType type) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        // Any nonzero value prints as 1, so a stored -1 also reads as "1".
        if (type == ColumnType::Bool)
            return *integer != 0 ? "1" : "0";
        return NumberText(*integer);
    }
    if (const auto* real = std::get_if<double>(&value))
        return NumberText(*real);
    if (const auto* date = std::get_if<DateValue>(&value))
        return DateTimeText(date->days);
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return "";  // NULL, or a value the reader could not decode
}

}  // namespace mx::db

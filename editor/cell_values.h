#pragma once
// Cells of the bank as the window shows and edits them: whole numbers, texts and NULL.
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

#include "db/jet4_writer.h"

namespace mx::editor {

// A whole number, or nothing for NULL and text.
inline std::optional<std::int64_t> IntegerOf(const db::WriteValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (const auto* number = std::get_if<double>(&value))
        return static_cast<std::int64_t>(*number);
    return std::nullopt;
}

inline std::int64_t IntegerOr0(const db::WriteValue& value) {
    return IntegerOf(value).value_or(0);
}

// The text of a cell; numbers as written in decimal; "" for NULL.
inline QString TextOf(const db::WriteValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return QString::fromStdString(*text);
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return QString::number(*integer);
    if (const auto* number = std::get_if<double>(&value))
        return QString::number(*number);
    return {};
}

inline db::WriteValue TextValue(const QString& text) {
    return text.toStdString();
}

// An empty text is NULL.
inline db::WriteValue TextOrNull(const QString& text) {
    if (text.isEmpty())
        return std::monostate{};
    return text.toStdString();
}

}  // namespace mx::editor

/*
 * Defines the bank's two table layouts and turns CSV field text into values for the writer,
 * refusing only text that a column cannot store. ParseField switches on the column's write type:
 * whole numbers go to ParseInteger with that type's range, dates to ParseDateTime, and reals to
 * from_chars, while text is checked against its size in UTF-16 units. ReadTypeOf and ReadValueOf
 * map a write type and a written value to what the reader would return. This lets rules that read
 * files also run on rows held in memory. The column lists are function-local statics built on
 * first use and returned by reference.
 */
#include "bank_schema.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/ascii_case.h"
#include "core/date_time.h"
#include "tool_locale.h"

namespace mx::tools {
namespace {

using db::WriteType;

// Only spaces and tabs are trimmed, so a trailing CR or other whitespace still makes a number
// field fail.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Jet counts a text column's size in UTF-16 code units.
std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes (10xxxxxx) add nothing. For example, "aé" is 3 bytes but 2 units, and
        // a character whose lead byte is F0–F7 counts as 2.
        if ((byte & 0xC0) != 0x80)
            ++units;  // a lead byte starts one character
        if ((byte & 0xF8) == 0xF0)
            ++units;  // four-byte forms need a surrogate pair
    }
    return units;
}

// On failure the message quotes the untrimmed text and `out` is left unchanged.
bool ParseInteger(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& out,
                  std::string& message) {
    std::string_view digits = TrimBlanks(text);
    // from_chars rejects a leading '+', so it is stripped first and "+12" reads as 12.
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Trailing characters such as "12a" make the field "not a whole number". A value too large for
    // int64 falls through to the range message instead.
    if (digits.empty() || end != digits.data() + digits.size() ||
        (status != std::errc() && status != std::errc::result_out_of_range)) {
        message =
            Fill(Translate("\"{value}\" is not a whole number"), {{"value", std::string(text)}});
        return false;
    }
    // The range check uses the column's bounds, so "256" in a Byte column is reported as "out of
    // range (0 to 255)".
    if (status == std::errc::result_out_of_range || value < low || value > high) {
        message = Fill(Translate("\"{value}\" is out of range ({low} to {high})"),
                       {{"value", std::string(text)},
                        {"low", std::to_string(low)},
                        {"high", std::to_string(high)}});
        return false;
    }
    out = value;
    return true;
}

bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    // The length check comes first, so a short text returns false rather than reading past its
    // end.
    if (at + count > text.size())
        return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

bool IsLeapYear(int year) {
    // Gregorian rule: 1900 is not a leap year, but 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1–12. ParseDateTime checks the month before calling this, through the
    // short-circuit of its ||.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

const std::vector<db::WriteColumn>& ConfigColumns() {
    // The number is the text size in characters and is 0 for columns that are not text.
    static const std::vector<db::WriteColumn> columns = {
        {"ksmode", WriteType::Text, 10},
        {"explaindate", WriteType::DateTime, 0},
        {"title", WriteType::Text, 255},
        {"explainbase", WriteType::Text, 255},
    };
    return columns;
}

bool IsOptionalColumn(std::string_view column) {
    return SameIgnoringAsciiCase(column, "explainbase");
}

const std::vector<db::WriteColumn>& QuestionColumns() {
    // Other code relies on these positions: TypeCounts::Count reads the type at index 1.
    static const std::vector<db::WriteColumn> columns = {
        {"id", WriteType::Long, 0},     {"type", WriteType::Int, 0},
        {"title", WriteType::Memo, 0},  {"item1", WriteType::Memo, 0},
        {"item2", WriteType::Memo, 0},  {"item3", WriteType::Memo, 0},
        {"item4", WriteType::Memo, 0},  {"picture", WriteType::Text, 255},
        {"answer", WriteType::Long, 0}, {"explainid", WriteType::Long, 0},
    };
    return columns;
}

bool ParseDateTime(std::string_view text, double& days) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length is tested first, so the fixed reads at positions 4, 7 and 8 stay in range.
    // "2024-1-05" fails on its length alone.
    const bool date_ok = (text.size() == 10 || text.size() == 19) && ReadDigits(text, 0, 4, year) &&
                         text[4] == '-' && ReadDigits(text, 5, 2, month) && text[7] == '-' &&
                         ReadDigits(text, 8, 2, day);
    if (!date_ok)
        return false;
    if (text.size() == 19) {
        const bool time_ok = text[10] == ' ' && ReadDigits(text, 11, 2, hour) && text[13] == ':' &&
                             ReadDigits(text, 14, 2, minute) && text[16] == ':' &&
                             ReadDigits(text, 17, 2, second);
        // A date without a time leaves hour, minute and second at 0, which is midnight.
        if (!time_ok || hour > 23 || minute > 59 || second > 59)
            return false;
    }
    // Access keeps dates from year 100 to 9999.
    if (year < 100 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return false;
    }
    // Only dates that exist get here: 2024-02-29 passes, but 2023-02-29 fails on DaysInMonth.
    days = MakeDateTime(year, month, day, hour, minute, second);
    return true;
}

bool ParseField(const db::WriteColumn& column, std::string_view text, db::WriteValue& value,
                std::string& message) {
    // An empty field is NULL for every type. A field of only blanks is not empty: it fails in a
    // number column and is stored as is in a Text column.
    if (text.empty()) {
        value = std::monostate{};
        return true;
    }
    std::int64_t integer = 0;
    switch (column.type) {
        case WriteType::Byte:
            if (!ParseInteger(text, 0, 255, integer, message))
                return false;
            value = integer;
            return true;
        case WriteType::Int:
            // Int is 16-bit (-32768 to 32767), and Long below is 32-bit.
            if (!ParseInteger(text, std::numeric_limits<std::int16_t>::min(),
                              std::numeric_limits<std::int16_t>::max(), integer, message)) {
                return false;
            }
            value = integer;
            return true;
        case WriteType::Long:
            if (!ParseInteger(text, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max(), integer, message)) {
                return false;
            }
            value = integer;
            return true;
        case WriteType::DateTime: {
            double days = 0;
            // Blanks are trimmed before parsing, but the message still quotes the field as
            // written.
            if (!ParseDateTime(TrimBlanks(text), days)) {
                message = Fill(Translate("\"{value}\" is not a date (write YYYY-MM-DD or "
                                         "YYYY-MM-DD HH:MM:SS)"),
                               {{"value", std::string(text)}});
                return false;
            }
            value = days;
            return true;
        }
        case WriteType::Boolean:
            // Only 0 or 1 is accepted, so "true" or "yes" is refused.
            if (!ParseInteger(text, 0, 1, integer, message))
                return false;
            value = integer;
            return true;
        case WriteType::Double:
        case WriteType::Currency:
        case WriteType::Single: {
            double real = 0;
            const std::string_view digits = TrimBlanks(text);
            // from_chars takes "-0.5" or "1e3" but rejects "+1" and "1,5". A value out of double's
            // range also fails here.
            const auto [end, status] =
                std::from_chars(digits.data(), digits.data() + digits.size(), real);
            if (digits.empty() || status != std::errc() || end != digits.data() + digits.size()) {
                message =
                    Fill(Translate("\"{value}\" is not a number"), {{"value", std::string(text)}});
                return false;
            }
            value = real;
            return true;
        }
        case WriteType::Text:
            // The limit is counted in UTF-16 units, as Utf16Length counts, so a 10-character
            // ksmode of two-unit characters fails at 6 of them.
            if (Utf16Length(text) > static_cast<std::size_t>(column.text_chars)) {
                message = Fill(Translate("the text is longer than the column's {count} characters"),
                               {{"count", std::to_string(column.text_chars)}});
                return false;
            }
            value = std::string(text);
            return true;
        case WriteType::Memo:
        case WriteType::Guid:
        case WriteType::Binary:
        case WriteType::Ole:
            // Memo, Guid, Binary and Ole text is stored without any check here.
            value = std::string(text);
            return true;
    }
    // Reached only for a WriteType value that the switch does not list.
    return false;
}

db::ColumnType ReadTypeOf(db::WriteType type) {
    switch (type) {
        case WriteType::Byte:
            return db::ColumnType::Byte;
        case WriteType::Int:
            return db::ColumnType::Int;
        case WriteType::Long:
            return db::ColumnType::Long;
        case WriteType::Double:
            return db::ColumnType::Double;
        case WriteType::DateTime:
            return db::ColumnType::DateTime;
        case WriteType::Text:
            return db::ColumnType::Text;
        case WriteType::Memo:
            return db::ColumnType::Memo;
        case WriteType::Boolean:
            return db::ColumnType::Bool;
        case WriteType::Currency:
            return db::ColumnType::Money;
        case WriteType::Single:
            return db::ColumnType::Float;
        case WriteType::Guid:
            return db::ColumnType::Guid;
        case WriteType::Binary:
            return db::ColumnType::Binary;
        case WriteType::Ole:
            return db::ColumnType::Ole;
    }
    // Only a WriteType value that the switch does not list maps to Unreadable.
    return db::ColumnType::Unreadable;
}

// What the worker gives for a value the writer stores in a column of `type`: the same
// conversions the writer makes on the way in and the worker on the way out, so that a
// query over tables held in memory sees what it would see in the written file.
db::Value ReadValueOf(const db::WriteValue& value, db::WriteType type) {
    const auto* integer = std::get_if<std::int64_t>(&value);
    const auto* real = std::get_if<double>(&value);
    // Boolean is handled before NULL, so an empty field or any non-integer value reads as 0, not
    // NULL.
    if (type == WriteType::Boolean)
        return std::int64_t{integer != nullptr && *integer != 0 ? 1 : 0};
    if (std::holds_alternative<std::monostate>(value))
        return db::Null{};
    switch (type) {
        case WriteType::Double:
            if (integer != nullptr)
                return static_cast<double>(*integer);
            break;
        case WriteType::DateTime:
            if (integer != nullptr)
                return db::DateValue{static_cast<double>(*integer)};
            if (real != nullptr)
                return db::DateValue{*real};
            break;
        case WriteType::Currency:
            // An integer is taken as ten-thousandths, so 12345 reads as 1.2345. A real is rounded
            // to four places, so 1.23456 reads as 1.2346. ParseField gives a double for Currency.
            if (integer != nullptr)
                return static_cast<double>(*integer) / 10000.0;
            if (real != nullptr)
                return std::nearbyint(*real * 10000.0) / 10000.0;
            break;
        case WriteType::Single:
            // The value passes through float, so 0.1 reads back as about 0.10000000149.
            if (integer != nullptr)
                return static_cast<double>(static_cast<float>(*integer));
            if (real != nullptr)
                return static_cast<double>(static_cast<float>(*real));
            break;
        case WriteType::Guid:
            if (const auto* text = std::get_if<std::string>(&value)) {
                // The worker writes GUIDs in capitals, within braces.
                std::string shown = text->size() == 36 ? "{" + *text + "}" : *text;
                for (char& c : shown) {
                    if (c >= 'a' && c <= 'f')
                        c = static_cast<char>(c - 'a' + 'A');
                }
                return shown;
            }
            break;
        default:
            break;
    }
    // Types with no case above, such as Byte, Int, Long, Text and Memo, keep the value as it is.
    if (integer != nullptr)
        return *integer;
    if (real != nullptr)
        return *real;
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return db::Null{};
}

}  // namespace mx::tools

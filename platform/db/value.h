#pragma once
// A cell of a table or a result, as the database layer holds it in memory.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace mx::db {

// The column types the database layer knows (Jet's numbering is libmdb's).
enum class ColumnType : std::uint8_t {
    Bool,
    Byte,
    Int,   // 16-bit
    Long,  // 32-bit
    Money,
    Float,
    Double,
    DateTime,
    Binary,
    Text,
    Ole,
    Memo,
    Guid,
    Numeric,
    Unreadable,  // a type the reader cannot decode (BIGINT, extended date/time, ...)
};

struct Null {
    bool operator==(const Null&) const = default;
};
// A field whose bytes the reader could not decode; reads treat it as missing.
struct Unreadable {
    bool operator==(const Unreadable&) const = default;
};
struct DateValue {
    double days = 0;  // OLE automation date
    bool operator==(const DateValue&) const = default;
};

// Integers (bool, byte, int, long) are int64; money/float/double/numeric are double;
// text, memo, GUID are UTF-8 strings; binary/OLE are raw bytes in a string.
using Value = std::variant<Null, std::int64_t, double, DateValue, std::string, Unreadable>;

struct Column {
    std::string name;
    ColumnType type = ColumnType::Text;
    int size = 0;  // bytes as stored (text: 2 x characters in Jet4)
};

// What a table's definition counts besides its columns.
struct TableCounts {
    std::uint32_t indexes = 0;
    std::uint32_t rows = 0;
};

using Row = std::vector<Value>;

// The record set's text form of a value: integers in decimal, doubles by NumberText,
// date-times as "YYYY-MM-DD HH:MM:SS" (date alone at midnight), booleans 1/0, NULL "".
std::string ValueText(const Value& value, ColumnType type);

}  // namespace mx::db

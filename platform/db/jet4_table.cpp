/*
 * Checks a caller's table description, lays it out as a TableSpec, encodes rows in the Jet4 row
 * format and builds a table's definition pages. MakeTableSpec must run first: it assigns the fixed
 * offsets and variable indexes that EncodeRow and TableDefinitionPages read. EncodeRow works in
 * stages: PlaceValues puts fixed values into the row and collects the variable data,
 * InlineLongValues decides which memo or OLE values stay in the row, the size is checked, and only
 * then AppendVariablePart writes the variable tail. TableDefinitionPages builds the whole
 * definition as one buffer, then splits it over DefinitionPageCount chained pages.
 */
#include "db/jet4_table.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <set>

#include "core/ascii_case.h"

namespace mx::db::jet4 {
namespace {

// Offset in the definition where the column entries begin; each entry takes kColumnEntry bytes,
// and the column names follow the last entry.
constexpr std::size_t kColumnsAt = 63;
constexpr std::size_t kColumnEntry = 25;
constexpr std::uint16_t kGeneralSortOrder = 0x0409;
constexpr std::uint8_t kFlagFixed = 0x01;
constexpr std::uint8_t kFlagNullable = 0x02;
constexpr std::size_t kMaxColumns = 255;
constexpr std::size_t kMaxNameChars = 64;
// What a continuation page of a definition holds besides its 8-byte header.
constexpr std::size_t kDefinitionPiece = kPageSize - 8;

// Returns 0 for the variable-length types (text, memo, binary, OLE), and MakeTableSpec reads that
// 0 as "not fixed". A yes/no column gets width 1 even though it takes no room in the row.
std::uint16_t FixedWidth(std::uint8_t type) {
    switch (type) {
        case kTypeBool:
        case kTypeByte:
            return 1;
        case kTypeInt:
            return 2;
        case kTypeLong:
        case kTypeFloat:
            return 4;
        case kTypeMoney:
        case kTypeDouble:
        case kTypeDateTime:
            return 8;
        case kTypeGuid:
            return 16;
        default:
            return 0;
    }
}

std::uint8_t TypeCode(WriteType type) {
    switch (type) {
        case WriteType::Byte:
            return kTypeByte;
        case WriteType::Int:
            return kTypeInt;
        case WriteType::Long:
            return kTypeLong;
        case WriteType::Double:
            return kTypeDouble;
        case WriteType::DateTime:
            return kTypeDateTime;
        case WriteType::Text:
            return kTypeText;
        case WriteType::Memo:
            return kTypeMemo;
        case WriteType::Boolean:
            return kTypeBool;
        case WriteType::Currency:
            return kTypeMoney;
        case WriteType::Single:
            return kTypeFloat;
        case WriteType::Guid:
            return kTypeGuid;
        case WriteType::Binary:
            return kTypeBinary;
        case WriteType::Ole:
            return kTypeOle;
    }
    // Reached only when `type` holds a value outside the named enumerators.
    return kTypeLong;
}

bool IsLongValue(std::uint8_t type) {
    return type == kTypeMemo || type == kTypeOle;
}

// `error` already names the table (and the column) the name belongs to.
bool CheckName(const std::string& name, bool of_column, std::string& ucs2, WriteError& error) {
    // The checks run in order and the first failure sets the code. The function relies on
    // `error.code` being None on entry, which MakeTableSpec ensures by resetting `error`. The
    // limit counts UCS-2 units, so 64 characters take 128 bytes.
    if (name.empty()) {
        error.code = of_column ? WriteErrc::ColumnNameEmpty : WriteErrc::TableNameEmpty;
    } else if (!Utf8ToUcs2Le(name, ucs2)) {
        error.code = of_column ? WriteErrc::ColumnNameNotUtf8 : WriteErrc::TableNameNotUtf8;
    } else if (ucs2.size() / 2 > kMaxNameChars) {
        error.code = of_column ? WriteErrc::ColumnNameTooLong : WriteErrc::TableNameTooLong;
        error.limit = kMaxNameChars;
    }
    return error.code == WriteErrc::None;
}

// A number for a floating-point column; false when it is text or not finite.
bool RealOf(const WriteValue& value, double& number, WriteError& error) {
    // An integer is accepted and widened to double, so 3 becomes 3.0. Infinities and NaN are
    // rejected after the conversion.
    if (const auto* d = std::get_if<double>(&value)) {
        number = *d;
    } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
        number = static_cast<double>(*i);
    } else {
        error.code = WriteErrc::ExpectsNumber;
        return false;
    }
    if (!std::isfinite(number)) {
        error.code = WriteErrc::NotFinite;
        return false;
    }
    return true;
}

// A currency value in ten-thousandths: an integer as it is, a double (the amount) rounded.
bool CurrencyOf(const WriteValue& value, std::int64_t& units, WriteError& error) {
    // An integer is taken as ten-thousandths already, so 5 means 0.0005. A double is scaled and
    // rounded with nearbyint, so 1.5 becomes 15000.
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        units = *integer;
        return true;
    }
    double amount = 0;
    if (!RealOf(value, amount, error))
        return false;
    const double scaled = std::nearbyint(amount * 10000.0);
    // 2^63 is a double exactly; anything from it on (or below -2^63) has no int64.
    if (scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0) {
        error.code = WriteErrc::NumberTooLarge;
        return false;
    }
    units = static_cast<std::int64_t>(scaled);
    return true;
}

// Returns -1 for any character that is not a hex digit, which GuidBytes treats as invalid.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "{0A1B2C3D-0A1B-0A1B-0A1B-0A1B2C3D4E5F}" as stored: the first three groups little-endian
// (a Windows GUID's Data1, Data2, Data3), the last eight bytes as they are written.
bool GuidBytes(const WriteValue& value, std::string& bytes, WriteError& error) {
    // Accepts the 38-character braced form or the bare 36-character form. Any other length is
    // rejected after the loop.
    const auto* text = std::get_if<std::string>(&value);
    if (text == nullptr) {
        error.code = WriteErrc::ExpectsText;
        return false;
    }
    std::string_view digits = *text;
    // Braces are stripped only when the text is exactly 38 characters long, so "{...}" of any
    // other length keeps its braces and fails the dash and hex checks.
    if (digits.size() == 38 && digits.front() == '{' && digits.back() == '}')
        digits = digits.substr(1, 36);
    std::string hex;
    // Positions 8, 13, 18 and 23 must be dashes and every other position a hex digit. A valid
    // string therefore leaves 32 digits in `hex`.
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const bool dash_place = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash_place != (digits[i] == '-') || (!dash_place && HexDigit(digits[i]) < 0)) {
            error.code = WriteErrc::NotGuid;
            return false;
        }
        if (!dash_place)
            hex += digits[i];
    }
    // A string shorter than 36 can pass the loop, so the length is checked here before `hex` is
    // indexed.
    if (digits.size() != 36) {
        error.code = WriteErrc::NotGuid;
        return false;
    }
    std::string raw(16, '\0');
    for (std::size_t i = 0; i < 16; ++i)
        raw[i] = static_cast<char>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]));
    // Reverses the first four bytes, then the next two, then the next two. For example, text
    // starting "0A1B2C3D" yields raw 0A 1B 2C 3D, which is stored as 3D 2C 1B 0A.
    static constexpr std::size_t kOrder[16] = {3, 2, 1,  0,  5,  4,  7,  6,
                                               8, 9, 10, 11, 12, 13, 14, 15};
    bytes.assign(16, '\0');
    for (std::size_t i = 0; i < 16; ++i)
        bytes[i] = raw[kOrder[i]];
    return true;
}

// Stores a fixed-width value; false when the value is of the wrong kind or out of range.
bool PutFixed(const ColumnSpec& column, const WriteValue& value, std::string& row, std::size_t at,
              WriteError& error) {
    // Date/time values are stored the same way as doubles: the number is written as it is.
    if (column.type == kTypeDouble || column.type == kTypeDateTime) {
        double number = 0;
        if (!RealOf(value, number, error))
            return false;
        PutF64(row, at, number);
        return true;
    }
    if (column.type == kTypeFloat) {
        double number = 0;
        if (!RealOf(value, number, error))
            return false;
        // Values beyond float's range are rejected rather than becoming infinity. Smaller values
        // are still rounded to float precision.
        if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
            error.code = WriteErrc::NumberTooLarge;
            return false;
        }
        PutU32(row, at, std::bit_cast<std::uint32_t>(static_cast<float>(number)));
        return true;
    }
    if (column.type == kTypeMoney) {
        std::int64_t units = 0;
        if (!CurrencyOf(value, units, error))
            return false;
        // The int64 is stored in two's complement, low 32 bits first, as 8 little-endian bytes.
        const auto bits = static_cast<std::uint64_t>(units);
        PutU32(row, at, static_cast<std::uint32_t>(bits));
        PutU32(row, at + 4, static_cast<std::uint32_t>(bits >> 32));
        return true;
    }
    if (column.type == kTypeGuid) {
        std::string bytes;
        if (!GuidBytes(value, bytes, error))
            return false;
        row.replace(at, bytes.size(), bytes);
        return true;
    }
    // Only byte, integer and long columns reach this point. Yes/no columns are handled in
    // PlaceValues and never arrive here.
    const auto* integer = std::get_if<std::int64_t>(&value);
    if (integer == nullptr) {
        error.code = WriteErrc::ExpectsInteger;
        return false;
    }
    // The default range is int32, for long columns. Byte is unsigned 0..255 and integer is int16.
    std::int64_t low = std::numeric_limits<std::int32_t>::min();
    std::int64_t high = std::numeric_limits<std::int32_t>::max();
    if (column.type == kTypeByte) {
        low = 0;
        high = 255;
    } else if (column.type == kTypeInt) {
        low = std::numeric_limits<std::int16_t>::min();
        high = std::numeric_limits<std::int16_t>::max();
    }
    if (*integer < low || *integer > high) {
        error.code = WriteErrc::OutOfRange;
        error.value = *integer;
        error.low = low;
        error.high = high;
        return false;
    }
    // Narrowing keeps the two's-complement low bytes, so -1 in an integer column is stored as FF
    // FF.
    const auto bits = static_cast<std::uint32_t>(*integer);
    if (column.type == kTypeByte) {
        PutU8(row, at, static_cast<std::uint8_t>(bits));
    } else if (column.type == kTypeInt) {
        PutU16(row, at, static_cast<std::uint16_t>(bits));
    } else {
        PutU32(row, at, bits);
    }
    return true;
}

// The bytes of a binary or OLE value, stored as they are.
bool ByteData(const ColumnSpec& column, const WriteValue& value, std::string& data,
              WriteError& error) {
    const auto* bytes = std::get_if<std::string>(&value);
    if (bytes == nullptr) {
        error.code = WriteErrc::ExpectsText;
        return false;
    }
    // A binary column is limited by its declared byte count. OLE data is limited only by
    // kMaxMemoBytes.
    const std::size_t limit = column.type == kTypeBinary ? column.size : kMaxMemoBytes;
    if (bytes->size() > limit) {
        error.code = WriteErrc::BytesTooLong;
        error.count = static_cast<std::int64_t>(bytes->size());
        error.limit = static_cast<std::int64_t>(limit);
        return false;
    }
    data = *bytes;
    return true;
}

// Binary and OLE values are passed to ByteData unchanged. Text and memo values are converted to
// UCS-2LE, so their sizes are in bytes, two per character.
bool TextData(const ColumnSpec& column, const WriteValue& value, std::string& data,
              WriteError& error) {
    if (column.type == kTypeBinary || column.type == kTypeOle)
        return ByteData(column, value, data, error);
    const auto* text = std::get_if<std::string>(&value);
    if (text == nullptr) {
        error.code = WriteErrc::ExpectsText;
        return false;
    }
    if (!Utf8ToUcs2Le(*text, data)) {
        error.code = WriteErrc::TextNotUtf8;
        return false;
    }
    // A stored text that begins with the bytes FF FE is Jet's compressed form, whatever
    // follows: a text whose first character is U+FEFF (stored FF FE) would read back as
    // other characters. The compressed form cannot hold every such text either (a character
    // whose low byte is 0 switches its mode), so none is written.
    if (data.size() >= 2 && data[0] == '\xFF' && data[1] == '\xFE') {
        error.code = WriteErrc::TextStartsWithMark;
        return false;
    }
    // `column.size` is also twice the declared character count. For a Text(10) column (size 20),
    // an 11-character value takes 22 bytes and is reported with count 11 and limit 10.
    if (column.type == kTypeText && data.size() > column.size) {
        error.code = WriteErrc::TextTooLong;
        error.count = static_cast<std::int64_t>(data.size() / 2);
        error.limit = column.size / 2;
        return false;
    }
    if (column.type == kTypeMemo && data.size() > kMaxMemoBytes) {
        error.code = WriteErrc::MemoTooLong;
        error.limit = kMaxMemoBytes;
        return false;
    }
    return true;
}

}  // namespace

// Produces one declaration per column, in the same order. Both sizes are copied whatever the type;
// MakeTableSpec reads only the one that matches the type.
std::vector<ColumnDecl> DeclareColumns(const std::vector<WriteColumn>& columns) {
    std::vector<ColumnDecl> decls;
    decls.reserve(columns.size());
    for (const WriteColumn& column : columns) {
        decls.push_back(
            {column.name, TypeCode(column.type), column.text_chars, column.binary_bytes});
    }
    return decls;
}

// `def` and `error` are reset at the start so that nothing from an earlier call remains.
// `error.table` is set before any check, so every failure names the table. On failure, `def` may
// hold the columns accepted so far.
bool MakeTableSpec(const std::string& name, const std::vector<ColumnDecl>& columns, bool system,
                   TableSpec& def, WriteError& error) {
    def = TableSpec{};
    def.name = name;
    def.system = system;
    error = WriteError{};
    error.table = name;
    std::string ucs2;
    if (!CheckName(name, false, ucs2, error)) {
        return false;
    }
    // A table needs between 1 and kMaxColumns columns.
    if (columns.empty() || columns.size() > kMaxColumns) {
        error.code = WriteErrc::ColumnCount;
        error.count = static_cast<std::int64_t>(columns.size());
        error.limit = kMaxColumns;
        return false;
    }
    std::set<std::string> seen;
    for (const ColumnDecl& decl : columns) {
        ColumnSpec column;
        column.name = decl.name;
        column.type = decl.type;
        error.column = decl.name;
        if (!CheckName(decl.name, true, column.ucs2_name, error)) {
            return false;
        }
        // Access compares names without regard to case.
        if (!seen.insert(AsciiLower(decl.name)).second) {
            error.code = WriteErrc::ColumnNameTaken;
            return false;
        }
        column.size = FixedWidth(decl.type);
        column.fixed = column.size != 0;
        // The size is two bytes per character, so 255 characters give 510 bytes.
        if (decl.type == kTypeText) {
            if (decl.text_chars < 1 || decl.text_chars > 255) {
                error.code = WriteErrc::TextSizeInvalid;
                error.count = decl.text_chars;
                return false;
            }
            column.size = static_cast<std::uint16_t>(2 * decl.text_chars);
        }
        if (decl.type == kTypeBinary) {
            if (decl.binary_bytes < 1 || decl.binary_bytes > kMaxBinaryBytes) {
                error.code = WriteErrc::BinarySizeInvalid;
                error.count = decl.binary_bytes;
                return false;
            }
            column.size = static_cast<std::uint16_t>(decl.binary_bytes);
        }
        if (decl.type == kTypeBool) {
            // Its value is its NULL bit: it takes no room among the fixed values, where
            // Access gives it the offset 0.
        } else if (column.fixed) {
            column.fixed_offset = static_cast<std::uint16_t>(def.fixed_bytes);
            def.fixed_bytes += column.size;
        } else {
            // Variable columns are numbered 0, 1, 2 and so on in declaration order; that number
            // indexes RowParts and the offset list.
            column.var_index = static_cast<std::uint16_t>(def.var_count++);
        }
        def.columns.push_back(std::move(column));
    }
    // Cleared on success so that the returned error names no column.
    error.column.clear();
    return true;
}

namespace {

// A row taken apart before it is laid out: the null mask, the data of each variable column,
// which of those are long values, and the row's size so far.
struct RowParts {
    // One bit per column, set for a present value or for a yes/no column that is Yes.
    std::string mask;
    // Indexed by var_index; stays empty for a NULL value.
    std::vector<std::string> var_data;
    std::vector<bool> is_long;
    // A running estimate of the final row length. Each long value counts as its 12-byte header
    // until InlineLongValues adds its data.
    std::size_t size = 0;
};

// Puts each value in its place: fixed columns into `row`, the others into `parts`; a Yes/No
// value and NULL live in the mask alone.
bool PlaceValues(const TableSpec& table, const std::vector<WriteValue>& values, std::string& row,
                 RowParts& parts, WriteError& error) {
    // `values` must hold one entry per column; EncodeRow checks this before calling.
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const ColumnSpec& column = table.columns[i];
        const WriteValue& value = values[i];
        // Sets column i's bit, so column 10 sets bit 2 of mask byte 1.
        const auto mark = [&parts, i] {
            parts.mask[i / 8] = static_cast<char>(parts.mask[i / 8] | (1 << (i % 8)));
        };
        // Both NULL and 0 leave the bit clear. Any value that is not an integer is rejected.
        if (column.type == kTypeBool) {
            if (std::holds_alternative<std::monostate>(value))
                continue;
            const auto* yes = std::get_if<std::int64_t>(&value);
            if (yes == nullptr) {
                error.code = WriteErrc::ExpectsInteger;
                error.column = column.name;
                return false;
            }
            if (*yes != 0)
                mark();
            continue;
        }
        // For a NULL value the bit stays clear, the fixed bytes stay zero and the variable data
        // stays empty.
        if (std::holds_alternative<std::monostate>(value)) {
            continue;
        }
        mark();
        bool ok = true;
        if (column.fixed) {
            // The offset is shifted by 2 because every row starts with its 2-byte column count.
            ok = PutFixed(column, value, row, 2 + column.fixed_offset, error);
        } else {
            std::string& data = parts.var_data[column.var_index];
            ok = TextData(column, value, data, error);
            parts.is_long[column.var_index] = IsLongValue(column.type);
            parts.size += IsLongValue(column.type) ? 12 : data.size();
        }
        if (!ok) {
            error.column = column.name;
            return false;
        }
    }
    return true;
}

// Short memo and OLE data stays in the row while it has room; the rest goes to long-value
// pages.
std::vector<bool> InlineLongValues(RowParts& parts) {
    // Works greedily in var_index order. A long value stays inline only if it is at most
    // kMaxInlineMemo bytes and the row still fits in kMaxDataRow. For example, with a base size of
    // 2100, a first 1024-byte memo brings the total to 3124, and a second would bring it to 4148,
    // so the second goes to long-value pages.
    std::vector<bool> inline_memo(parts.var_data.size(), false);
    for (std::size_t v = 0; v < parts.var_data.size(); ++v) {
        if (parts.is_long[v] && parts.var_data[v].size() <= kMaxInlineMemo &&
            parts.size + parts.var_data[v].size() <= kMaxDataRow) {
            inline_memo[v] = true;
            // The 12-byte header is already counted, so only the data is added. This matches what
            // InlineLongValue emits: the header plus the data.
            parts.size += parts.var_data[v].size();
        }
    }
    return inline_memo;
}

// The variable data, its offsets from the end backwards, their count and the mask.
void AppendVariablePart(const RowParts& parts, const std::vector<bool>& inline_memo, PageFile& file,
                        RowPacker& lval, std::string& row) {
    // The row is laid out as: variable data, the end offset, the start offsets in reverse order,
    // the variable count, then the mask. The tail matches the 2 + 2*var_count + 2 bytes that
    // EncodeRow reserved.
    const std::size_t var_count = parts.var_data.size();
    std::vector<std::uint16_t> offsets(var_count);
    for (std::size_t v = 0; v < var_count; ++v) {
        // Offsets are measured from the row start and fit in 16 bits because the row is at most
        // kMaxDataRow bytes. For example, with 6 bytes before the variable data and values of 6
        // and 4 bytes, the offsets are 6 and 12 and the end offset is 16.
        offsets[v] = static_cast<std::uint16_t>(row.size());
        if (!parts.is_long[v]) {
            row += parts.var_data[v];
        } else if (inline_memo[v]) {
            row += InlineLongValue(parts.var_data[v]);
        } else {
            // This writes long-value pages into `file`. It runs only after EncodeRow's size check,
            // so a rejected row adds no long-value pages.
            row += StoreLongValue(file, lval, parts.var_data[v]);
        }
    }
    AppendU16(row, static_cast<std::uint16_t>(row.size()));  // end of the variable data
    for (std::size_t v = var_count; v-- > 0;) {
        AppendU16(row, offsets[v]);
    }
    AppendU16(row, static_cast<std::uint16_t>(var_count));
    row += parts.mask;
}

}  // namespace

bool EncodeRow(const TableSpec& table, const std::vector<WriteValue>& values, PageFile& file,
               RowPacker& lval, std::string& row, WriteError& error) {
    const std::size_t count = table.columns.size();
    if (values.size() != count) {
        error.code = WriteErrc::ValueCount;
        error.count = static_cast<std::int64_t>(values.size());
        error.limit = static_cast<std::int64_t>(count);
        return false;
    }
    // One mask bit per column, rounded up, so 9 columns take 2 bytes.
    const std::size_t mask_bytes = (count + 7) / 8;
    RowParts parts;
    parts.mask.assign(mask_bytes, '\0');
    parts.var_data.resize(table.var_count);
    parts.is_long.assign(table.var_count, false);
    // The row begins as the column count followed by a zeroed fixed area, so NULL fixed columns
    // stay zero.
    row.assign(2 + table.fixed_bytes, '\0');
    PutU16(row, 0, static_cast<std::uint16_t>(count));
    parts.size = row.size() + mask_bytes;
    if (table.var_count > 0) {
        parts.size += 2 + 2 * table.var_count + 2;
    }
    if (!PlaceValues(table, values, row, parts, error))
        return false;
    const std::vector<bool> inline_memo = InlineLongValues(parts);
    // The check runs after inlining, with each long value that is stored on pages counted as its
    // 12-byte header.
    if (parts.size > kMaxDataRow) {
        error.code = WriteErrc::RowTooLong;
        error.count = static_cast<std::int64_t>(parts.size);
        error.limit = kMaxDataRow;
        return false;
    }
    // With no variable columns the row has no offsets and no variable count; the mask follows the
    // fixed data directly.
    if (table.var_count == 0) {
        row += parts.mask;
        return true;
    }
    AppendVariablePart(parts, inline_memo, file, lval, row);
    return true;
}

// The length is the 63-byte head, 25 bytes per column entry, each name with its 2-byte length
// prefix, and the 2-byte end marker. For columns named "Id" and "Name" this gives 63 + 50 + 2 + 6
// + 10 = 131.
std::size_t DefinitionLength(const TableSpec& table) {
    std::size_t length = kColumnsAt + kColumnEntry * table.columns.size() + 2;
    for (const ColumnSpec& column : table.columns) {
        length += 2 + column.ucs2_name.size();
    }
    return length;
}

// The first page holds kPageSize bytes of the definition and each later page holds
// kDefinitionPiece. A length of kPageSize + 1 therefore needs 2 pages.
std::size_t DefinitionPageCount(const TableSpec& table) {
    const std::size_t length = DefinitionLength(table);
    if (length <= kPageSize)
        return 1;
    return 1 + (length - kPageSize + kDefinitionPiece - 1) / kDefinitionPiece;
}

bool TableDefinitionPages(const TableSpec& table, std::uint32_t row_count, std::uint32_t usage_map,
                          std::uint32_t free_map, const std::vector<std::uint32_t>& numbers,
                          std::vector<std::string>& pages, WriteError& error) {
    const std::size_t count = table.columns.size();
    const std::size_t length = DefinitionLength(table);
    // The caller must allocate exactly DefinitionPageCount pages; any other count is reported with
    // the DefinitionTooLarge code.
    if (numbers.size() != DefinitionPageCount(table)) {
        error.code = WriteErrc::DefinitionTooLarge;
        error.table = table.name;
        return false;
    }
    // The definition as one stretch of bytes, as if its first page had room for all of it.
    std::string def(length, '\0');
    PutU32(def, 8, static_cast<std::uint32_t>(length));
    PutU32(def, 16, row_count);
    PutU8(def, 40, table.system ? 0x53 : 0x4E);
    PutU16(def, 41, static_cast<std::uint16_t>(count));
    PutU16(def, 43, static_cast<std::uint16_t>(table.var_count));
    PutU16(def, 45, static_cast<std::uint16_t>(count));
    PutU32(def, 55, usage_map);
    PutU32(def, 59, free_map);
    std::size_t at = kColumnsAt;
    // Each entry holds the type at +0, the column number at +5 and +9, var_index at +7, the sort
    // order at +11 for text and memo only, the flags at +15, fixed_offset at +21 and the size at
    // +23. A yes/no column is marked fixed, with offset 0.
    for (std::size_t i = 0; i < count; ++i, at += kColumnEntry) {
        const ColumnSpec& column = table.columns[i];
        PutU8(def, at, column.type);
        PutU16(def, at + 5, static_cast<std::uint16_t>(i));
        PutU16(def, at + 7, column.var_index);
        PutU16(def, at + 9, static_cast<std::uint16_t>(i));
        if (column.type == kTypeText || column.type == kTypeMemo) {
            PutU16(def, at + 11, kGeneralSortOrder);
        }
        PutU8(def, at + 15, column.fixed ? kFlagFixed | kFlagNullable : kFlagNullable);
        PutU16(def, at + 21, column.fixed_offset);
        PutU16(def, at + 23, column.size);
    }
    // The names follow the entries in column order, each prefixed by its byte length.
    for (const ColumnSpec& column : table.columns) {
        PutU16(def, at, static_cast<std::uint16_t>(column.ucs2_name.size()));
        def.replace(at + 2, column.ucs2_name.size(), column.ucs2_name);
        at += 2 + column.ucs2_name.size();
    }
    PutU16(def, at, 0xFFFF);
    // Split over the pages: each begins with the page type, the free bytes and the next
    // page of the chain (0 on the last); the first page's header is part of the stretch,
    // and every later page carries 8 bytes of header before the next piece.
    pages.assign(numbers.size(), std::string(kPageSize, '\0'));
    // The first page's header is written after its piece is copied, so the header fields overwrite
    // the first eight bytes of the buffer, which were left zero.
    std::size_t taken = 0;
    for (std::size_t p = 0; p < numbers.size(); ++p) {
        std::string& page = pages[p];
        const std::size_t header = p == 0 ? 0 : 8;
        const std::size_t piece = std::min(kPageSize - header, length - taken);
        page.replace(header, piece, def, taken, piece);
        taken += piece;
        PutU8(page, 0, kPageTableDef);
        PutU8(page, 1, 0x01);
        // What Access counts as free on a definition page leaves 8 bytes aside.
        const std::size_t used = header + piece + 8;
        // A full piece makes `used` exceed kPageSize, so the free count is clamped to 0.
        PutU16(page, 2, static_cast<std::uint16_t>(used < kPageSize ? kPageSize - used : 0));
        // Each page links to the next number in `numbers`; the last page gets 0.
        PutU32(page, 4, p + 1 < numbers.size() ? numbers[p + 1] : 0);
    }
    return true;
}

}  // namespace mx::db::jet4

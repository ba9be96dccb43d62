#include "db/jet4_table.h"

#include <cmath>
#include <limits>
#include <set>

#include "core/ascii_case.h"

namespace mx::db::jet4 {
namespace {

constexpr std::size_t kColumnsAt = 63;
constexpr std::size_t kColumnEntry = 25;
constexpr std::uint16_t kGeneralSortOrder = 0x0409;
constexpr std::uint8_t kFlagFixed = 0x01;
constexpr std::uint8_t kFlagNullable = 0x02;
constexpr std::size_t kMaxColumns = 255;
constexpr std::size_t kMaxNameChars = 64;

std::uint16_t FixedWidth(std::uint8_t type) {
    switch (type) {
        case kTypeByte:
            return 1;
        case kTypeInt:
            return 2;
        case kTypeLong:
            return 4;
        case kTypeDouble:
        case kTypeDateTime:
            return 8;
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
    }
    return kTypeLong;
}

// `error` already names the table (and the column) the name belongs to.
bool CheckName(const std::string& name, bool of_column, std::string& ucs2, WriteError& error) {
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

// Stores a fixed-width value; false when the value is of the wrong kind or out of range.
bool PutFixed(const ColumnSpec& column, const WriteValue& value, std::string& row, std::size_t at,
              WriteError& error) {
    if (column.type == kTypeDouble || column.type == kTypeDateTime) {
        double number = 0;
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
        PutF64(row, at, number);
        return true;
    }
    const auto* integer = std::get_if<std::int64_t>(&value);
    if (integer == nullptr) {
        error.code = WriteErrc::ExpectsInteger;
        return false;
    }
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

bool TextData(const ColumnSpec& column, const WriteValue& value, std::string& data,
              WriteError& error) {
    const auto* text = std::get_if<std::string>(&value);
    if (text == nullptr) {
        error.code = WriteErrc::ExpectsText;
        return false;
    }
    if (column.type == kTypeOle) {
        error.code = WriteErrc::OleNotNull;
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

std::vector<ColumnDecl> DeclareColumns(const std::vector<WriteColumn>& columns) {
    std::vector<ColumnDecl> decls;
    decls.reserve(columns.size());
    for (const WriteColumn& column : columns) {
        decls.push_back({column.name, TypeCode(column.type), column.text_chars});
    }
    return decls;
}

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
        if (decl.type == kTypeText) {
            if (decl.text_chars < 1 || decl.text_chars > 255) {
                error.code = WriteErrc::TextSizeInvalid;
                error.count = decl.text_chars;
                return false;
            }
            column.size = static_cast<std::uint16_t>(2 * decl.text_chars);
        }
        if (column.fixed) {
            column.fixed_offset = static_cast<std::uint16_t>(def.fixed_bytes);
            def.fixed_bytes += column.size;
        } else {
            column.var_index = static_cast<std::uint16_t>(def.var_count++);
        }
        def.columns.push_back(std::move(column));
    }
    error.column.clear();
    return true;
}

bool EncodeRow(const TableSpec& table, const std::vector<WriteValue>& values, PageFile& file,
               RowPacker& lval, std::string& row, WriteError& error) {
    const std::size_t count = table.columns.size();
    if (values.size() != count) {
        error.code = WriteErrc::ValueCount;
        error.count = static_cast<std::int64_t>(values.size());
        error.limit = static_cast<std::int64_t>(count);
        return false;
    }
    const std::size_t mask_bytes = (count + 7) / 8;
    std::string mask(mask_bytes, '\0');
    row.assign(2 + table.fixed_bytes, '\0');
    PutU16(row, 0, static_cast<std::uint16_t>(count));
    std::vector<std::string> var_data(table.var_count);
    std::vector<bool> is_memo(table.var_count, false);
    std::size_t size = row.size() + mask_bytes;
    if (table.var_count > 0) {
        size += 2 + 2 * table.var_count + 2;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const ColumnSpec& column = table.columns[i];
        const WriteValue& value = values[i];
        if (std::holds_alternative<std::monostate>(value)) {
            continue;
        }
        mask[i / 8] = static_cast<char>(mask[i / 8] | (1 << (i % 8)));
        bool ok = true;
        if (column.fixed) {
            ok = PutFixed(column, value, row, 2 + column.fixed_offset, error);
        } else {
            std::string& data = var_data[column.var_index];
            ok = TextData(column, value, data, error);
            is_memo[column.var_index] = column.type == kTypeMemo;
            size += column.type == kTypeMemo ? 12 : data.size();
        }
        if (!ok) {
            error.column = column.name;
            return false;
        }
    }
    // Short memo data stays in the row while it has room; the rest goes to long-value pages.
    std::vector<bool> inline_memo(table.var_count, false);
    for (std::size_t v = 0; v < table.var_count; ++v) {
        if (is_memo[v] && var_data[v].size() <= kMaxInlineMemo &&
            size + var_data[v].size() <= kMaxDataRow) {
            inline_memo[v] = true;
            size += var_data[v].size();
        }
    }
    if (size > kMaxDataRow) {
        error.code = WriteErrc::RowTooLong;
        error.count = static_cast<std::int64_t>(size);
        error.limit = kMaxDataRow;
        return false;
    }
    if (table.var_count == 0) {
        row += mask;
        return true;
    }
    std::vector<std::uint16_t> offsets(table.var_count);
    for (std::size_t v = 0; v < table.var_count; ++v) {
        offsets[v] = static_cast<std::uint16_t>(row.size());
        if (!is_memo[v]) {
            row += var_data[v];
        } else if (inline_memo[v]) {
            row += InlineLongValue(var_data[v]);
        } else {
            row += StoreLongValue(file, lval, var_data[v]);
        }
    }
    AppendU16(row, static_cast<std::uint16_t>(row.size()));  // end of the variable data
    for (std::size_t v = table.var_count; v-- > 0;) {
        AppendU16(row, offsets[v]);
    }
    AppendU16(row, static_cast<std::uint16_t>(table.var_count));
    row += mask;
    return true;
}

bool TableDefinitionPage(const TableSpec& table, std::uint32_t row_count, std::uint32_t usage_map,
                         std::uint32_t free_map, std::string& page, WriteError& error) {
    const std::size_t count = table.columns.size();
    std::size_t length = kColumnsAt + kColumnEntry * count + 2;
    for (const ColumnSpec& column : table.columns) {
        length += 2 + column.ucs2_name.size();
    }
    if (length > kPageSize) {
        error.code = WriteErrc::DefinitionTooLarge;
        error.table = table.name;
        return false;
    }
    page.assign(kPageSize, '\0');
    PutU8(page, 0, kPageTableDef);
    PutU8(page, 1, 0x01);
    PutU16(page, 2, static_cast<std::uint16_t>(kPageSize - length - 8));
    PutU32(page, 8, static_cast<std::uint32_t>(length));
    PutU32(page, 16, row_count);
    PutU8(page, 40, table.system ? 0x53 : 0x4E);
    PutU16(page, 41, static_cast<std::uint16_t>(count));
    PutU16(page, 43, static_cast<std::uint16_t>(table.var_count));
    PutU16(page, 45, static_cast<std::uint16_t>(count));
    PutU32(page, 55, usage_map);
    PutU32(page, 59, free_map);
    std::size_t at = kColumnsAt;
    for (std::size_t i = 0; i < count; ++i, at += kColumnEntry) {
        const ColumnSpec& column = table.columns[i];
        PutU8(page, at, column.type);
        PutU16(page, at + 5, static_cast<std::uint16_t>(i));
        PutU16(page, at + 7, column.var_index);
        PutU16(page, at + 9, static_cast<std::uint16_t>(i));
        if (column.type == kTypeText || column.type == kTypeMemo) {
            PutU16(page, at + 11, kGeneralSortOrder);
        }
        PutU8(page, at + 15, column.fixed ? kFlagFixed | kFlagNullable : kFlagNullable);
        PutU16(page, at + 21, column.fixed_offset);
        PutU16(page, at + 23, column.size);
    }
    for (const ColumnSpec& column : table.columns) {
        PutU16(page, at, static_cast<std::uint16_t>(column.ucs2_name.size()));
        page.replace(at + 2, column.ucs2_name.size(), column.ucs2_name);
        at += 2 + column.ucs2_name.size();
    }
    PutU16(page, at, 0xFFFF);
    return true;
}

}  // namespace mx::db::jet4

#pragma once
// Table layout for the Jet4 writer: the column entries of a table definition page and the
// encoding of one row.
#include <cstdint>
#include <string>
#include <vector>

#include "db/jet4_pages.h"
#include "db/jet4_writer.h"

namespace mx::db::jet4 {

// Column type codes as a table definition stores them.
inline constexpr std::uint8_t kTypeBool = 0x01;
inline constexpr std::uint8_t kTypeByte = 0x02;
inline constexpr std::uint8_t kTypeInt = 0x03;
inline constexpr std::uint8_t kTypeLong = 0x04;
inline constexpr std::uint8_t kTypeMoney = 0x05;
inline constexpr std::uint8_t kTypeFloat = 0x06;
inline constexpr std::uint8_t kTypeDouble = 0x07;
inline constexpr std::uint8_t kTypeDateTime = 0x08;
inline constexpr std::uint8_t kTypeBinary = 0x09;
inline constexpr std::uint8_t kTypeText = 0x0A;
inline constexpr std::uint8_t kTypeOle = 0x0B;
inline constexpr std::uint8_t kTypeMemo = 0x0C;
inline constexpr std::uint8_t kTypeGuid = 0x0F;

// The longest row the writer puts on a data page: what Access itself allows, so a little
// less than an empty page could hold.
inline constexpr std::size_t kMaxDataRow = 4060;
// Memo data up to this many bytes stays inside its row while the row has room for it.
inline constexpr std::size_t kMaxInlineMemo = 1024;
// libmdb reads chained memo (and OLE) data only when its length leaves the top byte clear.
inline constexpr std::size_t kMaxMemoBytes = 0x00FFFFFF;
// The widest binary column Access declares.
inline constexpr int kMaxBinaryBytes = 255;

struct ColumnDecl {
    std::string name;
    std::uint8_t type = kTypeLong;
    int text_chars = 0;    // Text only
    int binary_bytes = 0;  // Binary only
};

struct ColumnSpec {
    std::string name;       // UTF-8, for messages
    std::string ucs2_name;  // as stored
    std::uint8_t type = 0;
    bool fixed = false;      // yes/no columns too, though their value is a bit of the NULL mask
    std::uint16_t size = 0;  // fixed width in bytes, 2 x characters for text, the most bytes for
                             // binary, 0 for memo and OLE, 1 for yes/no
    std::uint16_t fixed_offset = 0;  // among the fixed columns
    std::uint16_t var_index = 0;     // among the variable columns
};

struct TableSpec {
    std::string name;
    bool system = false;
    std::vector<ColumnSpec> columns;
    std::size_t fixed_bytes = 0;
    std::size_t var_count = 0;
};

// The columns of a caller's table, in the writer's terms.
std::vector<ColumnDecl> DeclareColumns(const std::vector<WriteColumn>& columns);

// Lays out a table; false with `error` set when a name, a size or the column count is unusable.
bool MakeTableSpec(const std::string& name, const std::vector<ColumnDecl>& columns, bool system,
                   TableSpec& def, WriteError& error);

// Encodes one row into `row`; memo and OLE data too long for the row goes to `lval`. False with
// `error`'s code set (and its column, when one value is at fault) when a value does not fit
// its column or the row a page; the caller names the table and the row.
bool EncodeRow(const TableSpec& table, const std::vector<WriteValue>& values, PageFile& file,
               RowPacker& lval, std::string& row, WriteError& error);

// The pages a table's definition takes: one, or more for many columns with long names.
std::size_t DefinitionPageCount(const TableSpec& table);
// The definition on the pages `numbers` (DefinitionPageCount of them; the first is the one
// the catalog names), chained one to the next as Access chains them.
bool TableDefinitionPages(const TableSpec& table, std::uint32_t row_count, std::uint32_t usage_map,
                          std::uint32_t free_map, const std::vector<std::uint32_t>& numbers,
                          std::vector<std::string>& pages, WriteError& error);

}  // namespace mx::db::jet4

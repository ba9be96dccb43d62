#pragma once
// A table's rows as its definition lays them out, and one row taken apart by that layout
// with every part checked against the others. libmdb's own row cracker believes whatever
// a row says: offsets out of order give values of negative size, a column count cut short
// turns values into NULLs, a NULL bit cleared hides a value that is there. Each of those
// is damage here.
//
// A Jet row: its column count (1 byte in Jet3, 2 in Jet4); the fixed-size values at the
// offsets the definition gives; the variable-size values one after another; then, read
// from the end: the NULL mask (a bit per column, set = not NULL), the count of variable
// offsets, the offsets (in reverse order) and the end of the variable data. Jet3 offsets
// are single bytes, with a table of jumps for rows over 256 bytes.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace mx::db {

struct LayoutColumn {
    int type = 0;               // Jet's type code
    bool fixed = false;         // kept among the fixed-size values
    unsigned null_bit = 0;      // its bit in the NULL mask (deleted columns count)
    unsigned var_index = 0;     // its place among the variable offsets
    unsigned fixed_offset = 0;  // its place among the fixed-size values
    unsigned size = 0;          // the definition's size (for text: its most bytes)
};

struct TableLayout {
    bool jet3 = false;
    bool variable_rows = false;  // the definition counts variable columns: rows end in offsets
    unsigned max_columns = 0;    // the most columns a row may have, deleted ones counted
    std::vector<LayoutColumn> columns;  // in the table's column order
};

// Whether the definition's columns hold together: known types; numbers of the sizes their
// types take; fixed-size values that neither overlap nor share a NULL bit or a variable
// offset with another column; NULL bits and offsets within the most columns a row has.
bool LayoutHolds(const TableLayout& layout);

// Where a column's value is in the page: a NULL, or `size` bytes at `start`.
struct CellPlace {
    bool null = true;
    std::size_t start = 0;
    std::size_t size = 0;
};

class RowCracker {
  public:
    static constexpr std::size_t kNoColumn = std::numeric_limits<std::size_t>::max();

    explicit RowCracker(TableLayout layout);
    const TableLayout& Layout() const { return layout_; }

    // Takes apart the row of `size` bytes at `start` of `page`. False when its parts do not
    // hold together (BadColumn says which column's, when one column's); Cells then holds
    // nothing to trust.
    bool Crack(const unsigned char* page, std::size_t start, std::size_t size);
    const std::vector<CellPlace>& Cells() const { return cells_; }
    std::size_t BadColumn() const { return bad_column_; }

  private:
    bool ReadOffsets(const unsigned char* row, std::size_t size, std::size_t mask_bytes,
                     std::size_t count_bytes);

    TableLayout layout_;
    std::vector<CellPlace> cells_;
    std::vector<std::size_t> offsets_;  // the variable offsets, then the end of the data
    std::size_t bad_column_ = kNoColumn;
};

}  // namespace mx::db

#pragma once
// The structure of a Jet file, checked from its raw pages before any row is read: every
// page the catalog or a usage map names must be in the file and be of the kind the name
// promises, with a row table that holds together, and every data page that names a table
// must be in that table's usage map (or freed). libmdb itself skips a named page of the
// wrong kind, stops a scan at a page past the end of the file, and never reads a page its
// map leaves out, all without a word: rows would go missing silently.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "db/db_error.h"

namespace mx::db {

struct PageFile {
    int fd = -1;
    std::size_t page_size = 4096;
    std::uint64_t page_count = 0;
    std::size_t row_count_offset = 12;  // where a data page holds its row count
    std::size_t usage_map_offset = 55;  // where a definition holds its usage map's place
};

// What one pass over the whole file found on each page: its kind, the table a data page
// names, and whether its row table holds together.
struct PageCensus {
    std::vector<unsigned char> kind;     // the page's first byte
    std::vector<std::uint32_t> owner;    // data pages: bytes 4..7, the table (or "LVAL")
    std::vector<unsigned char> rows_ok;  // data pages: RowTableHolds
    std::vector<unsigned char> named;    // set by CheckTablePages for every page a map names
};

// Reads every page once, in large stretches. None, or Truncated or ContentDamaged.
DbErrc TakeCensus(const PageFile& file, PageCensus& census);

// Whether a data page's row table holds together: the table within the page; each row
// starting after it and no later than where the row before it starts (rows are packed
// from the end of the page down), so that no two overlap or leave the page; a row of no
// bytes only where the slot is flagged as not holding a row; and the free space the
// header states exactly the room between the table and the lowest row. A row count off
// by one, a slot repeated or moved, each breaks one of these.
bool RowTableHolds(const unsigned char* page, std::size_t page_size, std::size_t row_count_offset);

// A table's definition, starting at `first` and going on through the pages each names
// next: every one in the file and a definition page. None, or Truncated or ContentDamaged.
DbErrc CheckDefinitionPages(const PageFile& file, std::uint32_t first);

// The usage map of the table defined at `table_page`: the row the definition points at
// must be there (on a data page, within its rows), and `map` (that row as read: a type
// byte, then a bitmap or the numbers of bitmap pages) must name data pages each in the
// file, of this table, with a row table that holds together. A table whose definition counts rows
// (`stored_rows`) must have pages. Marks the pages named in `census.named`.
// None, or Truncated or ContentDamaged.
DbErrc CheckTablePages(const PageFile& file, PageCensus& census, std::uint32_t table_page,
                       const unsigned char* map, std::size_t map_size, std::uint64_t stored_rows);

// After every table's map was checked: a data page that names one of `tables` (their
// definition pages) but no map names is a page lost from its map, whose rows a scan would
// never read, unless the file's map of freed pages (page 1, row 0) lists it: Access leaves
// the old rows on a page it frees. None or ContentDamaged.
DbErrc CheckUnnamedPages(const PageFile& file, const PageCensus& census,
                         const std::vector<std::uint32_t>& tables);

}  // namespace mx::db

#pragma once
// The structure of a Jet file, checked from its raw pages before any row is read: every
// page the catalog or a usage map names must be in the file and be of the kind the name
// promises. libmdb itself skips a named page of the wrong kind, and stops a scan at a page
// past the end of the file, without a word: rows would go missing silently.
#include <cstddef>
#include <cstdint>

#include "db/db_error.h"

namespace mx::db {

struct PageFile {
    int fd = -1;
    std::size_t page_size = 4096;
    std::uint64_t page_count = 0;
    std::size_t row_count_offset = 12;  // where a data page holds its row count
    std::size_t usage_map_offset = 55;  // where a definition holds its usage map's place
};

// A table's definition, starting at `first` and going on through the pages each names
// next: every one in the file and a definition page. None, or Truncated or ContentDamaged.
DbErrc CheckDefinitionPages(const PageFile& file, std::uint32_t first);

// The usage map of the table defined at `table_page`: the row the definition points at
// must be there (on a data page, within its rows), and `map` (that row as read: a type
// byte, then a bitmap or the numbers of bitmap pages) must name data pages each in the
// file, of this table, and no two with rows alike byte for byte (a page copied over
// another). A table whose definition counts rows (`stored_rows`) must have pages: the
// count can be stale, but not so stale that pages holding rows went unnamed.
// None, or Truncated or ContentDamaged.
DbErrc CheckTablePages(const PageFile& file, std::uint32_t table_page, const unsigned char* map,
                       std::size_t map_size, std::uint64_t stored_rows);

}  // namespace mx::db

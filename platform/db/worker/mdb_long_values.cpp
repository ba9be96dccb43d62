// Memo and OLE values kept outside their row: long-value rows, chains of them, and the
// bits that tell a row read twice.
#include <cstring>

#include "core/little_endian.h"
#include "db/worker/mdb_file_impl.h"
#include "db/worker/page_check.h"

namespace mx::db {

namespace {

// Sets the bit of a long-value row ((page << 8) | row) in `bits` (sized on first use for
// a file of `pages` pages); false when it was set already.
bool TakeBit(std::vector<std::uint64_t>& bits, std::size_t pages, std::uint32_t page_row) {
    if (bits.empty())
        bits.assign((pages * 256 + 63) / 64, 0);
    const std::size_t bit = std::size_t{page_row >> 8} * 256 + (page_row & 0xFF);
    if (bit / 64 >= bits.size())
        return false;
    std::uint64_t& word = bits[bit / 64];
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    if ((word & mask) != 0)
        return false;
    word |= mask;
    return true;
}

}  // namespace

// One row of a long-value page, through libmdb's page reader (it decrypts pages of
// encoded files) into its second page buffer, so the data page being scanned stays.
bool MdbFile::Impl::ReadLongValueRow(std::uint32_t page_row, const unsigned char** data,
                                     std::size_t* size) {
    const std::uint32_t page = page_row >> 8;
    const std::uint32_t row = page_row & 0xFF;
    if (page == 0 || page >= page_count)
        return false;
    if (mdb_read_alt_pg(mdb, page) != static_cast<ssize_t>(page_size))
        return false;
    const unsigned char* buf = mdb->alt_pg_buf;
    const std::size_t rco = mdb->fmt->row_count_offset;
    // A long value lives on a long-value page; a pointer to any other page is damage
    // (a page copied or moved there), whatever bytes it would give.
    if (buf[0] != MDB_PAGE_DATA || std::memcmp(buf + 4, "LVAL", 4) != 0)
        return false;
    if (!TakeBit(long_value_rows, page_count, page_row) || !RowTableHolds(buf, page_size, rco))
        return false;
    const std::size_t rows = LoadLe16(buf + rco);
    if (row >= rows)
        return false;
    const std::size_t start = LoadLe16(buf + rco + 2 + row * 2) & kRowOffsetMask;
    const std::size_t end =
        row == 0 ? page_size
                 : static_cast<std::size_t>(LoadLe16(buf + rco + row * 2) & kRowOffsetMask);
    if (start >= end || end > page_size)
        return false;
    *data = buf + start;
    *size = end - start;
    return true;
}

// Long-value pages are named by nothing but the values' pointers. Two values may well be
// alike byte for byte (a passage shared by several questions), and so may the pages that
// hold them: what no valid file has is one long-value row read by two values, or twice by
// one chain (a pointer aimed at another value, a chain going round), nor two values that
// start in one row. The first is checked as rows are read, the last as rows are taken
// apart: for every long value of the row, decoded or not.
bool MdbFile::Impl::TakeLongValueHeads(const RowCracker& cracker) {
    const std::vector<CellPlace>& cells = cracker.Cells();
    const std::vector<LayoutColumn>& columns = cracker.Layout().columns;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if ((columns[c].type != MDB_MEMO && columns[c].type != MDB_OLE) || cells[c].null ||
            cells[c].size < MDB_MEMO_OVERHEAD)
            continue;
        const unsigned char* header = mdb->pg_buf + cells[c].start;
        if ((LoadLe32(header) & kMemoInline) == 0 &&
            !TakeBit(long_value_heads, page_count, LoadLe32(header + 4)))
            return false;
    }
    return true;
}

// Memo and OLE values: a 12-byte header in the row, then the data inline, in one
// long-value row, or in a chain of them. Read whole, however long.
bool MdbFile::Impl::ReadLongValue(const unsigned char* header, std::size_t size, std::string& out) {
    if (size < MDB_MEMO_OVERHEAD)
        return false;
    const std::uint32_t flags = LoadLe32(header);
    const std::size_t length = flags & kMemoLengthMask;
    // Inline, the value is the rest of the field, all of it; elsewhere, the field is the
    // header alone. Any other length is not the value the field was written with.
    if (flags & kMemoInline) {
        if (length != size - MDB_MEMO_OVERHEAD)
            return false;
        out.append(reinterpret_cast<const char*>(header + MDB_MEMO_OVERHEAD), length);
        return true;
    }
    if (size != MDB_MEMO_OVERHEAD || length > stamp.size)
        return false;
    std::uint32_t page_row = LoadLe32(header + 4);
    if (flags & kMemoOneRow) {
        const unsigned char* data = nullptr;
        std::size_t data_size = 0;
        if (!ReadLongValueRow(page_row, &data, &data_size))
            return false;
        // The row holds the value exactly: any other size is not the row the pointer meant.
        if (data_size != length)
            return false;
        out.append(reinterpret_cast<const char*>(data), length);
        return true;
    }
    if ((flags & 0xFF000000u) != 0)
        return false;
    // A chain: each row starts with the pointer to the next, and the last, pointing
    // nowhere, ends exactly where the value does. A chain that comes back to a row it has
    // been through goes round (its row's bit is set already).
    const std::size_t start = out.size();
    while (page_row != 0) {
        const unsigned char* data = nullptr;
        std::size_t data_size = 0;
        if (!ReadLongValueRow(page_row, &data, &data_size) || data_size < 4)
            return false;
        page_row = LoadLe32(data);
        out.append(reinterpret_cast<const char*>(data + 4), data_size - 4);
        if (out.size() - start > length)
            return false;  // longer than the value: not the value's chain
    }
    return out.size() - start == length;
}

}  // namespace mx::db

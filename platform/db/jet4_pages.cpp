/*
 * Builds Jet4 files page by page in memory. PageFile numbers pages in the order they are added and
 * holds each in a map until WriteOut sends it to the descriptor or TakeBytes joins all held pages
 * into one buffer. Data pages keep a table of row offsets after their header and place rows
 * downward from the page end. RowPacker fills pages owned by one table and returns row pointers,
 * which the long-value helpers use to store text as inline data, one row or a chain of rows.
 * UsageMapRow describes a set of pages either by an inline bitmap or through added bitmap pages.
 */
#include "db/jet4_pages.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace mx::db::jet4 {
namespace {

// Byte offsets in a data page's header: the free space, the owning page and the row count.
constexpr std::size_t kRowCountAt = 12;
constexpr std::size_t kFreeSpaceAt = 2;
constexpr std::size_t kOwnerAt = 4;
constexpr std::size_t kMemoHeader = 12;
// Flags in a long value's length word: the data follows the 12-byte header, or it sits in one row
// that the second word points to; with neither set, the second word starts a chain.
constexpr std::uint32_t kMemoInline = 0x80000000u;
constexpr std::uint32_t kMemoSingleRow = 0x40000000u;
constexpr std::size_t kMapRowBytes = 1 + 4 * kMapPagesPerRow;  // 69, the size Access uses
// Each chain row begins with a four-byte pointer to the next piece, so a full-page row has four
// bytes fewer for data.
constexpr std::size_t kChainPiece = kMaxRowOnPage - 4;         // data beside the next pointer

// Where the lowest row of the page starts (the page end when it holds none).
std::size_t RowsStart(const std::string& page) {
    const std::size_t rows = GetU16(page, kRowCountAt);
    // Rows are placed downward, so the last offset-table entry marks the lowest row.
    return rows == 0 ? kPageSize : GetU16(page, kDataPageHeader + 2 * (rows - 1));
}

bool TryAddRow(PageFile& file, std::uint32_t page_number, std::string_view row,
               std::uint32_t* pointer) {
    std::string& page = file.Page(page_number);
    const std::size_t rows = GetU16(page, kRowCountAt);
    const std::size_t low = RowsStart(page);
    // The offset table must grow by one two-byte entry, and the row must fit between that table's
    // new end and the lowest row; on an empty page the row starts at 4096 minus its size.
    const std::size_t table_end = kDataPageHeader + 2 * (rows + 1);
    if (rows >= kMaxRowsPerPage || low < table_end + row.size()) {
        return false;
    }
    const std::size_t start = low - row.size();
    std::copy(row.begin(), row.end(), page.begin() + static_cast<std::ptrdiff_t>(start));
    PutU16(page, kDataPageHeader + 2 * rows, static_cast<std::uint16_t>(start));
    PutU16(page, kRowCountAt, static_cast<std::uint16_t>(rows + 1));
    PutU16(page, kFreeSpaceAt, static_cast<std::uint16_t>(start - table_end));
    *pointer = (page_number << 8) | static_cast<std::uint32_t>(rows);
    return true;
}

}  // namespace

std::uint32_t PageFile::AddPage(std::uint8_t type) {
    // Numbers come from count_ in order, so page n lands at n times the page size in the file.
    const std::uint32_t page = count_++;
    std::string& bytes = held_[page];
    bytes.assign(kPageSize, '\0');
    PutU8(bytes, 0, type);
    PutU8(bytes, 1, 0x01);
    return page;
}

std::uint32_t PageFile::AddDataPage(std::uint32_t owner) {
    const std::uint32_t page = AddPage(kPageData);
    PutU16(Page(page), kFreeSpaceAt, static_cast<std::uint16_t>(kPageSize - kDataPageHeader));
    PutU32(Page(page), kOwnerAt, owner);
    return page;
}

std::string& PageFile::Page(std::uint32_t page) {
    // at() throws for a page never added or already written out.
    return held_.at(page);
}

std::size_t PageFile::RowOffset(std::uint32_t pointer) {
    const std::size_t row = pointer & 0xFFu;
    // Only the low 13 bits of the table entry are taken as the offset, enough for any position in
    // a 4096-byte page.
    return GetU16(Page(pointer >> 8), kDataPageHeader + 2 * row) & 0x1FFFu;
}

bool PageFile::WriteOut(std::uint32_t first, const std::vector<std::uint32_t>& open, int& error) {
    // Without a descriptor, pages stay held for TakeBytes, and the call reports success.
    if (fd_ < 0)
        return true;
    // Pages from `first` on are written and dropped from memory, except those listed in `open`,
    // which stay held.
    for (auto it = held_.lower_bound(first); it != held_.end();) {
        if (std::find(open.begin(), open.end(), it->first) != open.end()) {
            ++it;
            continue;
        }
        const off_t at = static_cast<off_t>(it->first) * static_cast<off_t>(kPageSize);
        std::size_t done = 0;
        while (done < kPageSize) {
            const ssize_t wrote = pwrite(fd_, it->second.data() + done, kPageSize - done,
                                         at + static_cast<off_t>(done));
            // An interrupted write is retried, a short one continues where it stopped, and a zero
            // return counts as EIO so the loop cannot spin.
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0) {
                error = wrote < 0 ? errno : EIO;
                return false;
            }
            done += static_cast<std::size_t>(wrote);
        }
        it = held_.erase(it);
    }
    return true;
}

std::string PageFile::TakeBytes() {
    std::string bytes;
    bytes.reserve(std::size_t{count_} * kPageSize);
    for (auto& [page, held] : held_) {
        // Pages already written out are missing from held_, so their place is filled with zeros;
        // the last resize pads the buffer to count_ pages.
        bytes.resize(std::size_t{page} * kPageSize);
        bytes += held;
    }
    held_.clear();
    bytes.resize(std::size_t{count_} * kPageSize);
    return bytes;
}

std::uint32_t RowPacker::Add(std::string_view row) {
    std::uint32_t pointer = 0;
    // A current_ of zero means no page has been opened yet.
    if (current_ != 0 && TryAddRow(file_, current_, row, &pointer)) {
        return pointer;
    }
    // The earlier page's remaining free space is left unused from here on.
    current_ = file_.AddDataPage(owner_);
    pages_.push_back(current_);
    TryAddRow(file_, current_, row, &pointer);
    return pointer;
}

// The row gets a page of its own while current_ stays unchanged, so later Add calls keep filling
// the page they had.
std::uint32_t RowPacker::AddAlone(std::string_view row) {
    const std::uint32_t page = file_.AddDataPage(owner_);
    pages_.push_back(page);
    std::uint32_t pointer = 0;
    TryAddRow(file_, page, row, &pointer);
    return pointer;
}

std::string InlineLongValue(std::string_view data) {
    std::string field;
    field.reserve(kMemoHeader + data.size());
    AppendU32(field, static_cast<std::uint32_t>(data.size()) | kMemoInline);
    AppendU32(field, 0);
    AppendU32(field, 0);
    field.append(data);
    return field;
}

std::string StoreLongValue(PageFile& file, RowPacker& lval, std::string_view data) {
    std::string field;
    // Example: 100 bytes become one row, described by the single-row flag and that row's pointer.
    if (data.size() <= kMaxRowOnPage) {
        AppendU32(field, static_cast<std::uint32_t>(data.size()) | kMemoSingleRow);
        AppendU32(field, lval.Add(data));
        AppendU32(field, 0);
        return field;
    }
    // A chain: full pages for every piece but the last, which may share a page; each
    // piece starts with the pointer to the next one, patched in once that one is placed.
    const std::size_t pieces = (data.size() + kChainPiece - 1) / kChainPiece;
    std::vector<std::uint32_t> pointers;
    pointers.reserve(pieces);
    std::string row;
    for (std::size_t i = 0; i < pieces; ++i) {
        const std::string_view piece = data.substr(i * kChainPiece, kChainPiece);
        row.assign(4, '\0');
        row.append(piece);
        pointers.push_back(i + 1 < pieces ? lval.AddAlone(row) : lval.Add(row));
    }
    for (std::size_t i = 0; i + 1 < pieces; ++i) {
        // Each piece's pointer to the next goes in its row's first four bytes, found through the
        // offset table; the last piece keeps zero there.
        PutU32(file.Page(pointers[i] >> 8), file.RowOffset(pointers[i]), pointers[i + 1]);
    }
    // A chain's length word carries neither flag.
    AppendU32(field, static_cast<std::uint32_t>(data.size()));
    AppendU32(field, pointers.front());
    AppendU32(field, 0);
    return field;
}

std::string UsageMapRow(PageFile& file, const std::vector<std::uint32_t>& pages) {
    std::string row(kMapRowBytes, '\0');
    const std::uint32_t first = pages.empty() ? 0 : pages.front();
    // Example: pages 10, 11 and 13 give first = 10 at offset 1 and bits 0, 1 and 3 set in byte 5
    // (0x0B). This test and the bit positions expect `pages` sorted ascending.
    if (pages.empty() || pages.back() - first < kInlineMapPages) {
        PutU32(row, 1, first);
        for (const std::uint32_t page : pages) {
            const std::uint32_t bit = page - first;
            row[5 + bit / 8] = static_cast<char>(row[5 + bit / 8] | (1 << (bit % 8)));
        }
        return row;
    }
    // Byte 0 set to 1 marks a row that lists bitmap pages, one for each kMapPageBits pages, at 1 +
    // 4 × index. A new bitmap page is added whenever the index changes, so unsorted pages that
    // return to an earlier index get a second one.
    PutU8(row, 0, 1);
    std::uint32_t bitmap_index = kMapPagesPerRow;  // none open yet
    std::uint32_t bitmap_page = 0;
    for (const std::uint32_t page : pages) {
        const std::uint32_t index = page / kMapPageBits;
        if (index != bitmap_index) {
            bitmap_index = index;
            bitmap_page = file.AddPage(kPageUsageBitmap);
            PutU32(row, 1 + 4 * std::size_t{index}, bitmap_page);
        }
        std::string& bitmap = file.Page(bitmap_page);
        const std::size_t at = 4 + (page % kMapPageBits) / 8;
        // Each bitmap page keeps its bits after a four-byte prefix.
        bitmap[at] = static_cast<char>(bitmap[at] | (1 << (page % 8)));
    }
    return row;
}

}  // namespace mx::db::jet4

#include "db/worker/page_check.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include "core/little_endian.h"
#include "core/read_at.h"
#include "db/file_stamp.h"

namespace mx::db {

namespace {

constexpr unsigned char kDataPage = 0x01;
constexpr unsigned char kDefinitionPage = 0x02;
constexpr unsigned char kMapPage = 0x05;
constexpr std::size_t kMapPageHeader = 4;
constexpr std::size_t kOwnerAt = 4;
constexpr std::size_t kFreeSpaceAt = 2;
constexpr unsigned kRowOffsetMask = 0x1FFF;
constexpr unsigned kNoRowHere = 0x4000;  // deleted, or moved to another page
constexpr std::uint64_t kCensusStretch = 256 * 1024;
constexpr std::uint32_t kFreedPagesRow = 1 << 8;  // page 1, row 0

// Reads page `page` whole into `buffer`; false when the file does not give it.
bool ReadPage(const PageFile& file, std::uint64_t page, std::vector<unsigned char>& buffer) {
    buffer.resize(file.page_size);
    const auto at = static_cast<off_t>(page * file.page_size);
    return ReadAt(file.fd, buffer.data(), file.page_size, at) == file.page_size;
}

// Calls `visit` for each page a usage map names: a type-0 map is a bitmap of the pages
// from a first one on, a type-1 map the numbers of bitmap pages each covering the next
// stretch of the file.
DbErrc ForEachMappedPage(const PageFile& file, const unsigned char* map, std::size_t map_size,
                         const std::function<DbErrc(std::uint64_t)>& visit) {
    if (map == nullptr || map_size < 1)
        return DbErrc::ContentDamaged;
    if (map[0] == 0) {
        if (map_size < 5)
            return DbErrc::ContentDamaged;
        const std::uint64_t start = LoadLe32(map + 1);
        for (std::size_t bit = 0; bit < (map_size - 5) * 8; ++bit) {
            if ((map[5 + bit / 8] & (1u << (bit % 8))) == 0)
                continue;
            if (const DbErrc why = visit(start + bit); why != DbErrc::None)
                return why;
        }
        return DbErrc::None;
    }
    if (map[0] != 1)
        return DbErrc::ContentDamaged;
    const std::uint64_t bits_per_page = (file.page_size - kMapPageHeader) * 8;
    std::vector<unsigned char> bitmap;
    for (std::size_t entry = 0; entry < (map_size - 1) / 4; ++entry) {
        const std::uint32_t map_page = LoadLe32(map + 1 + entry * 4);
        if (map_page == 0)
            continue;
        if (map_page >= file.page_count)
            return DbErrc::Truncated;
        if (!ReadPage(file, map_page, bitmap) || bitmap[0] != kMapPage)
            return DbErrc::ContentDamaged;
        for (std::uint64_t bit = 0; bit < bits_per_page; ++bit) {
            if ((bitmap[kMapPageHeader + bit / 8] & (1u << (bit % 8))) == 0)
                continue;
            if (const DbErrc why = visit(entry * bits_per_page + bit); why != DbErrc::None)
                return why;
        }
    }
    return DbErrc::None;
}

// The row `pointer` ((page << 8) | row) names, read into `page_bytes`: where it starts and
// ends. False when the page is no data page or has no such row.
bool FindRow(const PageFile& file, std::uint32_t pointer, std::vector<unsigned char>& page_bytes,
             std::size_t& start, std::size_t& end) {
    const std::uint32_t page = pointer >> 8;
    const std::size_t row = pointer & 0xFF;
    const std::size_t rco = file.row_count_offset;
    if (page >= file.page_count || !ReadPage(file, page, page_bytes) ||
        page_bytes[0] != kDataPage || rco + 2 + 2 * (row + 1) > file.page_size ||
        row >= LoadLe16(page_bytes.data() + rco))
        return false;
    start = LoadLe16(page_bytes.data() + rco + 2 + 2 * row) & kRowOffsetMask;
    end = row == 0 ? file.page_size : LoadLe16(page_bytes.data() + rco + 2 * row) & kRowOffsetMask;
    return start < end && end <= file.page_size;
}

// The checks of one table's data pages, page by page as the map names them.
class DataPages {
  public:
    DataPages(const PageFile& file, PageCensus& census, std::uint32_t table_page)
        : file_(file), census_(census), table_page_(table_page) {}

    std::uint64_t Named() const { return named_; }
    DbErrc Check(std::uint64_t page) {
        ++named_;
        if (page >= file_.page_count)
            return DbErrc::Truncated;
        census_.named[page] = 1;
        if (census_.kind[page] != kDataPage || census_.owner[page] != table_page_ ||
            census_.rows_ok[page] == 0)
            return DbErrc::ContentDamaged;
        // Two pages alike byte for byte are no sign of a copy: a question repeated word
        // for word fills pages that match. A copy over a page with another number of rows
        // shows in the table's row count, which every scan compares.
        return DbErrc::None;
    }

  private:
    const PageFile& file_;
    PageCensus& census_;
    std::uint32_t table_page_;
    std::uint64_t named_ = 0;
};

}  // namespace

bool RowTableHolds(const unsigned char* page, std::size_t page_size, std::size_t rco) {
    if (rco + 2 > page_size)
        return false;
    const std::size_t rows = LoadLe16(page + rco);
    const std::size_t table_end = rco + 2 + 2 * rows;
    if (table_end > page_size)
        return false;
    std::size_t end = page_size;
    for (std::size_t row = 0; row < rows; ++row) {
        const unsigned slot = LoadLe16(page + rco + 2 + 2 * row);
        const std::size_t start = slot & kRowOffsetMask;
        if (start < table_end || start > end || (start == end && (slot & kNoRowHere) == 0))
            return false;
        end = start;
    }
    // A page without rows holds none to lose, whatever its header says of its room.
    return rows == 0 || LoadLe16(page + kFreeSpaceAt) == end - table_end;
}

DbErrc TakeCensus(const PageFile& file, PageCensus& census) {
    const std::uint64_t count = file.page_count;
    census.kind.assign(count, 0);
    census.owner.assign(count, 0);
    census.rows_ok.assign(count, 0);
    census.named.assign(count, 0);
    const std::uint64_t pages_per_read =
        std::max<std::uint64_t>(1, kCensusStretch / file.page_size);
    std::vector<unsigned char> stretch(pages_per_read * file.page_size);
    for (std::uint64_t first = 0; first < count; first += pages_per_read) {
        const std::uint64_t pages = std::min(pages_per_read, count - first);
        const std::size_t bytes = pages * file.page_size;
        if (ReadAt(file.fd, stretch.data(), bytes, static_cast<off_t>(first * file.page_size)) !=
            bytes)
            return DbErrc::Truncated;
        for (std::uint64_t i = 0; i < pages; ++i) {
            const unsigned char* page = stretch.data() + i * file.page_size;
            const std::uint64_t p = first + i;
            census.kind[p] = page[0];
            if (page[0] != kDataPage)
                continue;
            census.owner[p] = LoadLe32(page + kOwnerAt);
            census.rows_ok[p] = RowTableHolds(page, file.page_size, file.row_count_offset) ? 1 : 0;
        }
    }
    return DbErrc::None;
}

DbErrc CheckDefinitionPages(const PageFile& file, std::uint32_t first) {
    std::vector<unsigned char> buffer;
    std::uint64_t page = first;
    // A chain can hold each page once; a longer one goes round.
    for (std::uint64_t hops = 0; page != 0; ++hops) {
        if (hops >= file.page_count)
            return DbErrc::ContentDamaged;
        if (page >= file.page_count)
            return DbErrc::Truncated;
        if (!ReadPage(file, page, buffer) || buffer[0] != kDefinitionPage)
            return DbErrc::ContentDamaged;
        page = LoadLe32(buffer.data() + 4);
    }
    return DbErrc::None;
}

DbErrc CheckTablePages(const PageFile& file, PageCensus& census, std::uint32_t table_page,
                       const unsigned char* map, std::size_t map_size, std::uint64_t stored_rows) {
    if (map == nullptr || map_size < 1)
        return DbErrc::ContentDamaged;
    std::vector<unsigned char> buffer;
    if (table_page >= file.page_count)
        return DbErrc::Truncated;
    if (!ReadPage(file, table_page, buffer) || file.usage_map_offset + 4 > buffer.size())
        return DbErrc::ContentDamaged;
    // libmdb takes the map from whatever the pointer names, a row that is not there
    // included (a zeroed or missing page gives a map of zeros: a table without pages).
    const std::uint32_t map_row = LoadLe32(buffer.data() + file.usage_map_offset);
    if ((map_row >> 8) >= file.page_count)
        return DbErrc::Truncated;
    std::size_t start = 0;
    std::size_t end = 0;
    if (!FindRow(file, map_row, buffer, start, end))
        return DbErrc::ContentDamaged;
    DataPages pages(file, census, table_page);
    if (const DbErrc why = ForEachMappedPage(file, map, map_size,
                                             [&](std::uint64_t page) { return pages.Check(page); });
        why != DbErrc::None)
        return why;
    return stored_rows > 0 && pages.Named() == 0 ? DbErrc::ContentDamaged : DbErrc::None;
}

DbErrc CheckUnnamedPages(const PageFile& file, const PageCensus& census,
                         const std::vector<std::uint32_t>& tables) {
    std::vector<std::uint64_t> lost;
    for (std::uint64_t page = 1; page < census.kind.size(); ++page) {
        if (census.kind[page] == kDataPage && census.named[page] == 0 &&
            std::find(tables.begin(), tables.end(), census.owner[page]) != tables.end())
            lost.push_back(page);
    }
    if (lost.empty())
        return DbErrc::None;
    std::vector<unsigned char> buffer;
    std::size_t start = 0;
    std::size_t end = 0;
    if (!FindRow(file, kFreedPagesRow, buffer, start, end))
        return DbErrc::ContentDamaged;
    std::vector<unsigned char> freed(census.kind.size(), 0);
    const DbErrc why =
        ForEachMappedPage(file, buffer.data() + start, end - start, [&](std::uint64_t page) {
            if (page < freed.size())
                freed[page] = 1;
            return DbErrc::None;
        });
    if (why != DbErrc::None)
        return why;
    for (const std::uint64_t page : lost) {
        if (freed[page] == 0)
            return DbErrc::ContentDamaged;
    }
    return DbErrc::None;
}

}  // namespace mx::db

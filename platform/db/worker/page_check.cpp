#include "db/worker/page_check.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>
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
constexpr std::size_t kHeaderBytes = 16;
constexpr std::size_t kSampleBytes = 256;

// Reads page `page` whole into `buffer`; false when the file does not give it.
bool ReadPage(const PageFile& file, std::uint64_t page, std::vector<unsigned char>& buffer) {
    buffer.resize(file.page_size);
    const auto at = static_cast<off_t>(page * file.page_size);
    return ReadAt(file.fd, buffer.data(), file.page_size, at) == file.page_size;
}

// The checks of one table's data pages, page by page as the map names them.
class DataPages {
  public:
    DataPages(const PageFile& file, std::uint32_t table_page)
        : file_(file), table_page_(table_page) {}

    std::uint64_t Named() const { return named_; }
    DbErrc Check(std::uint64_t page) {
        ++named_;
        if (page >= file_.page_count)
            return DbErrc::Truncated;
        if (!ReadPage(file_, page, buffer_))
            return DbErrc::ContentDamaged;
        if (buffer_[0] != kDataPage || LoadLe32(buffer_.data() + 4) != table_page_)
            return DbErrc::ContentDamaged;
        // Pages without rows say nothing of the rows; two pages with rows that match byte
        // for byte are one page copied over another, whose rows are gone.
        if (file_.row_count_offset + 2 > file_.page_size ||
            LoadLe16(buffer_.data() + file_.row_count_offset) == 0)
            return DbErrc::None;
        // The page's header and its last bytes, where the rows begin (they are packed from
        // the end): enough to tell pages apart; pages alike there are compared whole.
        const std::size_t tail = std::min<std::size_t>(kSampleBytes, buffer_.size() / 2);
        const std::size_t hash =
            std::hash<std::string_view>{}(
                std::string_view(reinterpret_cast<const char*>(buffer_.data()), kHeaderBytes)) ^
            (std::hash<std::string_view>{}(std::string_view(
                 reinterpret_cast<const char*>(buffer_.data() + buffer_.size() - tail), tail)) *
             31);
        const auto [seen, fresh] = pages_by_hash_.emplace(hash, page);
        if (fresh)
            return DbErrc::None;
        std::vector<unsigned char> earlier;
        if (!ReadPage(file_, seen->second, earlier))
            return DbErrc::ContentDamaged;
        return earlier == buffer_ ? DbErrc::ContentDamaged : DbErrc::None;
    }

  private:
    const PageFile& file_;
    std::uint32_t table_page_;
    std::vector<unsigned char> buffer_;
    std::unordered_map<std::size_t, std::uint64_t> pages_by_hash_;
    std::uint64_t named_ = 0;
};

}  // namespace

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

DbErrc CheckTablePages(const PageFile& file, std::uint32_t table_page, const unsigned char* map,
                       std::size_t map_size, std::uint64_t stored_rows) {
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
    const std::uint32_t row_page = map_row >> 8;
    if (row_page >= file.page_count)
        return DbErrc::Truncated;
    if (!ReadPage(file, row_page, buffer) || buffer[0] != kDataPage ||
        file.row_count_offset + 2 > buffer.size() ||
        (map_row & 0xFF) >= LoadLe16(buffer.data() + file.row_count_offset))
        return DbErrc::ContentDamaged;
    DataPages pages(file, table_page);
    if (map[0] == 0) {
        // A bitmap of the pages from a first one on.
        if (map_size < 5)
            return DbErrc::ContentDamaged;
        const std::uint64_t start = LoadLe32(map + 1);
        for (std::size_t bit = 0; bit < (map_size - 5) * 8; ++bit) {
            if ((map[5 + bit / 8] & (1u << (bit % 8))) == 0)
                continue;
            if (const DbErrc why = pages.Check(start + bit); why != DbErrc::None)
                return why;
        }
        return stored_rows > 0 && pages.Named() == 0 ? DbErrc::ContentDamaged : DbErrc::None;
    }
    if (map[0] != 1)
        return DbErrc::ContentDamaged;
    // The numbers of bitmap pages, each covering the next stretch of the file.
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
            if (const DbErrc why = pages.Check(entry * bits_per_page + bit); why != DbErrc::None)
                return why;
        }
    }
    return stored_rows > 0 && pages.Named() == 0 ? DbErrc::ContentDamaged : DbErrc::None;
}

}  // namespace mx::db

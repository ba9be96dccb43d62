#pragma once
// The page store of a Jet4 file being built: data pages packed with rows, long-value
// (LVAL) pages for memo data, and the usage maps that tell readers which pages a table owns.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "db/jet4_encoding.h"

namespace mx::db::jet4 {

inline constexpr std::size_t kDataPageHeader = 14;
// Row pointers keep the row number in one byte, and Access never puts more rows on a page.
inline constexpr std::size_t kMaxRowsPerPage = 255;
// The longest row an empty data page holds (one offset slot besides the header).
inline constexpr std::size_t kMaxRowOnPage = kPageSize - kDataPageHeader - 2;
// Long-value pages carry "LVAL" where data pages name their table.
inline constexpr std::uint32_t kLvalOwner = 0x4C41564Cu;
// Pages a type-0 usage map covers with its 64-byte bitmap.
inline constexpr std::uint32_t kInlineMapPages = 64 * 8;
// Pages one bitmap page of a type-1 map covers, and bitmap pages one map row can name.
inline constexpr std::uint32_t kMapPageBits = (kPageSize - 4) * 8;
inline constexpr std::uint32_t kMapPagesPerRow = 17;
// Page type bytes.
inline constexpr std::uint8_t kPageData = 0x01;
inline constexpr std::uint8_t kPageTableDef = 0x02;
inline constexpr std::uint8_t kPageUsageBitmap = 0x05;

// The pages of the file being built. Pages are held in memory until written out: a
// file with an output writes finished pages as it goes, so that a bank of any size
// takes little memory; without one, every page is held until the end.
class PageFile {
  public:
    PageFile() = default;
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    std::uint32_t Count() const { return count_; }
    std::size_t Held() const { return held_.size(); }
    // A zeroed page whose first bytes are `type` and 0x01, as on every page but the header.
    std::uint32_t AddPage(std::uint8_t type);
    std::uint32_t AddDataPage(std::uint32_t owner);
    // A page still held (every page not yet written out), kPageSize bytes.
    std::string& Page(std::uint32_t page);
    // The page of the row a (page << 8 | row) pointer names, and the row's offset in it.
    std::size_t RowOffset(std::uint32_t pointer);

    // From now on, finished pages may be written to `fd` at their place in the file.
    void SetOutput(int fd) { fd_ = fd; }
    // Writes out and forgets every held page numbered `first` or more, except `open`
    // ones. False with the system's `error` number when a write fails; nothing happens
    // without an output.
    bool WriteOut(std::uint32_t first, const std::vector<std::uint32_t>& open, int& error);
    // Without an output: the whole file, every page held until now.
    std::string TakeBytes();

  private:
    std::map<std::uint32_t, std::string> held_;
    std::uint32_t count_ = 0;
    int fd_ = -1;
};

// Packs rows onto data pages of one owner, opening a new page when the current one is full.
class RowPacker {
  public:
    // `open_page`, if not 0, is an already allocated data page of this owner to fill first.
    RowPacker(PageFile& file, std::uint32_t owner, std::uint32_t open_page = 0)
        : file_(file), owner_(owner), current_(open_page) {
        if (open_page != 0) {
            pages_.push_back(open_page);
        }
    }
    // `row` must be at most kMaxRowOnPage bytes; returns the row's pointer.
    std::uint32_t Add(std::string_view row);
    // Puts the row on a page of its own and keeps filling the current page afterwards.
    std::uint32_t AddAlone(std::string_view row);
    const std::vector<std::uint32_t>& pages() const { return pages_; }
    // The page rows go to next; 0 before the first row.
    std::uint32_t current() const { return current_; }

  private:
    PageFile& file_;
    std::uint32_t owner_;
    std::uint32_t current_;  // 0: no open page
    std::vector<std::uint32_t> pages_;
};

// The 12-byte memo header followed by the data, for data short enough to stay in the row.
std::string InlineLongValue(std::string_view data);
// Stores `data` on long-value pages (one row, or a chain of rows when longer than a page)
// and returns the 12-byte memo header that points at it.
std::string StoreLongValue(PageFile& file, RowPacker& lval, std::string_view data);

// A usage-map row naming `pages` (ascending). Small tables get a type-0 row with an inline
// bitmap; tables spread over more than kInlineMapPages pages get a type-1 row whose bitmap
// pages are appended to `file`.
std::string UsageMapRow(PageFile& file, const std::vector<std::uint32_t>& pages);

}  // namespace mx::db::jet4

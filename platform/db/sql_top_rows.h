#pragma once
// The rows one SELECT part keeps while its table is scanned: at most `limit`, the
// best by sort key so far, so a TOP n part never holds more than n rows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "db/value.h"

namespace mx::db {

struct SortKey {
    bool null = false;  // NULL sorts first ascending, last descending
    double value = 0;
    std::uint64_t scan_index = 0;  // breaks ties, so equal keys keep scan order
};

class TopRows {
  public:
    // `ordered` false keeps the first `limit` rows in scan order.
    TopRows(std::size_t limit, bool ordered, bool descending);

    // Whether a row with `key` would be kept; ask before copying the row. Keys must
    // come with rising scan indexes.
    bool Admits(const SortKey& key) const;
    // Keeps a copy of `row`, dropping the worst kept row if full. Needs Admits(key).
    void Add(const SortKey& key, const Row& row);
    // The kept rows in order; the holder is empty afterwards.
    std::vector<Row> Take();

  private:
    struct Entry {
        SortKey key;
        std::size_t slot = 0;
    };
    bool Before(const SortKey& a, const SortKey& b) const;

    std::size_t limit_;
    bool ordered_;
    bool descending_;
    std::vector<Entry> heap_;  // the worst kept row on top
    std::vector<Row> slots_;   // a dropped row's slot takes the next row, reusing its storage
};

}  // namespace mx::db

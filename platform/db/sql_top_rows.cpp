#include "db/sql_top_rows.h"

#include <algorithm>
#include <utility>

namespace mx::db {

namespace {

// Rows are held as they come; a TOP far beyond the table's size must not reserve it.
constexpr std::size_t kMaxReserve = 1024;

}  // namespace

TopRows::TopRows(std::size_t limit, bool ordered, bool descending)
    : limit_(limit), ordered_(ordered), descending_(descending) {
    heap_.reserve(std::min(limit_, kMaxReserve));
    slots_.reserve(std::min(limit_, kMaxReserve));
}

// Jet puts NULL keys first ascending and last descending; scan order settles ties.
bool TopRows::Before(const SortKey& a, const SortKey& b) const {
    if (a.null != b.null) {
        return descending_ ? b.null : a.null;
    }
    if (!a.null && a.value != b.value) {
        return descending_ ? a.value > b.value : a.value < b.value;
    }
    return a.scan_index < b.scan_index;
}

bool TopRows::Admits(const SortKey& key) const {
    if (heap_.size() < limit_) {
        return true;
    }
    // Unordered, the first rows win; ordered, a later row must beat the worst kept one
    // outright, since on a tie its higher scan index loses.
    return ordered_ && limit_ > 0 && Before(key, heap_.front().key);
}

void TopRows::Add(const SortKey& key, const Row& row) {
    const auto worse = [this](const Entry& a, const Entry& b) { return Before(a.key, b.key); };
    if (heap_.size() < limit_) {
        heap_.push_back(Entry{key, slots_.size()});
        slots_.push_back(row);
    } else {
        std::pop_heap(heap_.begin(), heap_.end(), worse);
        heap_.back().key = key;
        slots_[heap_.back().slot] = row;
    }
    if (ordered_) {
        std::push_heap(heap_.begin(), heap_.end(), worse);
    }
}

std::vector<Row> TopRows::Take() {
    if (ordered_) {
        std::sort_heap(heap_.begin(), heap_.end(),
                       [this](const Entry& a, const Entry& b) { return Before(a.key, b.key); });
    }
    std::vector<Row> rows;
    rows.reserve(heap_.size());
    for (const Entry& entry : heap_) {
        rows.push_back(std::move(slots_[entry.slot]));
    }
    heap_.clear();
    slots_.clear();
    return rows;
}

}  // namespace mx::db

/*
 * Finds ids used by more than one row in two passes. Add stores each row's id in a 4-byte slot and
 * sends ids that do not fit to a map by row. Report sorts copies to find the values present twice,
 * then walks the rows once and names every later row that repeats an earlier row's id.
 */
#include "repeated_ids.h"

#include <algorithm>
#include <limits>

namespace mx::tools {

void RepeatedIds::Add(std::uint32_t row, std::int64_t id) {
    // Rows skipped between calls are padded with kElsewhere and get no wide_ entry, so they count
    // as having no id; Add(0,…) then Add(3,…) fills rows 1 and 2.
    if (by_row_.size() < row)
        by_row_.resize(row, kElsewhere);
    // INT32_MIN itself goes to wide_, so a real id never matches the marker.
    if (id > kElsewhere && id <= std::numeric_limits<std::int32_t>::max()) {
        by_row_.push_back(static_cast<std::int32_t>(id));
    } else {
        by_row_.push_back(kElsewhere);
        wide_.emplace(row, id);
    }
}

namespace {

// Appends to `repeated` each value that `values` holds more than once.
template <typename Number>
void AddValuesUsedTwice(std::vector<Number>& values, std::vector<std::int64_t>& repeated) {
    std::sort(values.begin(), values.end());
    for (auto at = values.begin(); (at = std::adjacent_find(at, values.end())) != values.end();
         at = std::upper_bound(at, values.end(), *at)) {
        repeated.push_back(*at);
    }
}

}  // namespace

void RepeatedIds::Report(const std::function<void(std::int64_t id, std::uint32_t row,
                                                  std::uint32_t first_row)>& repeat) {
    // The values used more than once, from a sorted copy; nearly always none, and then the
    // rows are not walked again.
    std::vector<std::int64_t> repeated;
    {
        std::vector<std::int32_t> narrow;
        narrow.reserve(by_row_.size());
        std::copy_if(by_row_.begin(), by_row_.end(), std::back_inserter(narrow),
                     [](std::int32_t id) { return id != kElsewhere; });
        AddValuesUsedTwice(narrow, repeated);
    }
    std::vector<std::int64_t> wide;
    for (const auto& [row, id] : wide_)
        wide.push_back(id);
    // Narrow and wide ids cover separate ranges, so no repeat can span the two lists.
    AddValuesUsedTwice(wide, repeated);
    // Sorted for the binary_search below.
    std::sort(repeated.begin(), repeated.end());

    std::map<std::int64_t, std::uint32_t> first_rows;
    // With no repeats, the loop does not start.
    for (std::uint32_t row = 0; !repeated.empty() && row < by_row_.size(); ++row) {
        std::int64_t id = by_row_[row];
        if (id == kElsewhere) {
            const auto kept = wide_.find(row);
            if (kept == wide_.end())
                continue;
            id = kept->second;
        }
        if (!std::binary_search(repeated.begin(), repeated.end(), id))
            continue;
        // The first row with an id is kept; each later one is reported against it.
        const auto [first, inserted] = first_rows.emplace(id, row);
        if (!inserted)
            repeat(id, row, first->second);
    }
    // Assigning empty containers frees their memory; Report cannot run twice on the same ids.
    by_row_ = {};
    wide_ = {};
}

}  // namespace mx::tools

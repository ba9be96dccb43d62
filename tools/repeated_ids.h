#pragma once
// The whole-number ids of a question table, kept by row in 4 bytes each, so that a table of
// any size is checked for ids used twice without holding its rows: 200,000 questions take
// under a megabyte.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace mx::tools {

class RepeatedIds {
  public:
    // Row `row` (0-based, rows given in increasing order) has the id `id`.
    void Add(std::uint32_t row, std::int64_t id);

    // Calls `repeat` for each row whose id an earlier row also has, in row order, with that
    // earlier row's number (the first with the id). Forgets the ids.
    void Report(const std::function<void(std::int64_t id, std::uint32_t row,
                                         std::uint32_t first_row)>& repeat);

  private:
    // Marks a row with no id here: no id, or one kept in wide_ (see Add).
    static constexpr std::int32_t kElsewhere = INT32_MIN;
    std::vector<std::int32_t> by_row_;
    std::map<std::uint32_t, std::int64_t> wide_;  // ids outside 32 bits (and INT32_MIN), by row
};

}  // namespace mx::tools

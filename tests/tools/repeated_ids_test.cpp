// Ids used twice are found from ids kept by row, whatever their size and order.
#include "repeated_ids.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

namespace mx::tools {
namespace {

using Repeat = std::tuple<std::int64_t, std::uint32_t, std::uint32_t>;  // id, row, first row

struct RepeatCase {
    const char* name;
    std::vector<std::optional<std::int64_t>> ids;  // by row; nullopt: a row with no whole id
    std::vector<Repeat> repeats;
};

const std::int64_t kWide = 5'000'000'000;

const RepeatCase kCases[] = {
    {"NoneRepeated", {1, 2, 3, 100, -4}, {}},
    {"OnePair", {1, 2, 7, 4, 7}, {{7, 4, 2}}},
    {"ThreeRowsNameTheFirst", {9, 1, 9, 9}, {{9, 2, 0}, {9, 3, 0}}},
    {"InRowOrder", {5, 6, 6, 5}, {{6, 2, 1}, {5, 3, 0}}},
    {"RowsWithoutIdsKeepTheirNumbers",
     {std::nullopt, 3, std::nullopt, std::nullopt, 3},
     {{3, 4, 1}}},
    {"WideIds",
     {kWide, 1, kWide, -kWide, INT32_MIN, INT32_MIN, int64_t{INT32_MAX} + 1, INT32_MAX},
     {{kWide, 2, 0}, {INT32_MIN, 5, 4}}},
    {"NegativeAndZero", {0, -1, 0, -1}, {{0, 2, 0}, {-1, 3, 1}}},
};

TEST(RepeatedIds, FindsEachRowWhoseIdAnEarlierRowHas) {
    for (const RepeatCase& c : kCases) {
        SCOPED_TRACE(c.name);
        RepeatedIds ids;
        for (std::uint32_t row = 0; row < c.ids.size(); ++row) {
            if (c.ids[row])
                ids.Add(row, *c.ids[row]);
        }
        std::vector<Repeat> found;
        ids.Report([&](std::int64_t id, std::uint32_t row, std::uint32_t first_row) {
            found.emplace_back(id, row, first_row);
        });
        EXPECT_EQ(found, c.repeats);
    }
}

}  // namespace
}  // namespace mx::tools

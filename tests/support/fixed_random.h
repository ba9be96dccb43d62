#pragma once
// A random source for tests of the paper: it draws the same values every time and counts
// how it was driven.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/random_source.h"

namespace mx::test {

class FixedRandom final : public RandomSource {
  public:
    void ReseedFromClock() override { ++reseeds; }
    std::int32_t Draw(std::int32_t low, std::int32_t high) override {
        const std::int32_t value = values[static_cast<std::size_t>(draws) % values.size()];
        ++draws;
        return value < low ? low : value > high ? high : value;
    }
    std::vector<std::int32_t> values = {1234567, 7654321, 42};
    int reseeds = 0;
    int draws = 0;
};

}  // namespace mx::test

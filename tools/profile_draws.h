#pragma once
// How many questions of each type a profile's paper draws, read from the paper query
// itself so that the count has one home: the engine's SQL.
#include <cstdint>
#include <vector>

namespace mx::tools {

struct TypeDraw {
    std::int64_t type = 0;
    std::int64_t count = 0;
};

// In the query's order; empty for an unknown profile.
std::vector<TypeDraw> ProfileDraws(std::int32_t profile);

}  // namespace mx::tools

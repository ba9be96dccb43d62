#pragma once
// The scoring rule: points for a right answer and the pass mark. The exam scores by it and
// the bank editor prints it on an answer key, so it lives with the rules both share.
#include <cstdint>

#include "engine/paper.h"

namespace mx {

constexpr int kPassMark = 90;

// Points for one right answer: 2 in "km4", else 1 (both profiles total 100).
constexpr int PointsPerRight(std::int32_t profile) {
    return profile == kProfileKm4 ? 2 : 1;
}

}  // namespace mx

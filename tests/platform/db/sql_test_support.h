#pragma once
// The paper order worked out the plain way, to check the executor against.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace mx::test {

// Rnd of a negative argument as published, written out plainly: the single's bit
// pattern reseeds the 24-bit state, then one step.
inline double PublishedRndOfNegative(double x) {
    const float single = static_cast<float>(x);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &single, sizeof bits);
    std::uint64_t seed = (std::uint64_t{bits} + (bits >> 24)) % 16777216;
    seed = (seed * 1140671485 + 12820163) % 16777216;
    return static_cast<double>(seed) / 16777216.0;
}

// `ids` (given in scan order) sorted by key, ties in scan order.
template <typename Key>
std::vector<std::int64_t> ExpectedOrder(std::vector<std::int64_t> ids, Key key) {
    std::stable_sort(ids.begin(), ids.end(),
                     [&key](std::int64_t a, std::int64_t b) { return key(a) < key(b); });
    return ids;
}

}  // namespace mx::test

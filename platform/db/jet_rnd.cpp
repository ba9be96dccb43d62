#include "db/jet_rnd.h"

#include <bit>

namespace mx::db {

namespace {

constexpr std::uint32_t kStateMask = 0xFFFFFF;  // the state is 24 bits wide

// Unsigned 32-bit arithmetic wraps modulo 2^32, which 2^24 divides, so masking
// afterwards gives the product modulo 2^24.
std::uint32_t Step(std::uint32_t seed) {
    return (seed * 0x43FD43FDu + 0xC39EC3u) & kStateMask;
}

}  // namespace

float JetRnd::Next(double x) {
    // The engine hands Rnd a single: arguments closer than a single's precision
    // (-(id + 1e-7) for ids of 2 and up, say) reseed alike and give the same value.
    const auto single = static_cast<float>(x);
    if (single < 0.0f) {
        const auto bits = std::bit_cast<std::uint32_t>(single);
        seed_ = (bits + (bits >> 24)) & kStateMask;
    }
    if (single != 0.0f) {
        seed_ = Step(seed_);
    }
    return static_cast<float>(seed_) / 16777216.0f;
}

}  // namespace mx::db

#include "core/random_source.h"

#include <chrono>
#include <utility>

namespace mx {

void ClockSeededRandom::ReseedFromClock() {
    // All 64 bits of the tick count go into the seed, so two reseeds a few nanoseconds
    // apart still start different sequences. (The 64-bit engine takes them as one word;
    // a seed sequence would spread them too, at many times the cost.)
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    engine_.seed(ticks);
}

std::int32_t ClockSeededRandom::Draw(std::int32_t low, std::int32_t high) {
    if (high < low)
        std::swap(low, high);
    std::uniform_int_distribution<std::int32_t> distribution(low, high);
    return distribution(engine_);
}

}  // namespace mx

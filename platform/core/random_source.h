#pragma once
// The pseudo-random generator of the paper seeds, behind a seam so tests can fix it.
#include <cstdint>
#include <random>

namespace mx {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // Seeds the generator afresh from the clock.
    virtual void ReseedFromClock() = 0;
    // An integer between low and high inclusive.
    virtual std::int32_t Draw(std::int32_t low, std::int32_t high) = 0;
};

// std::mt19937_64 seeded from the high-resolution clock on every reseed.
class ClockSeededRandom final : public RandomSource {
  public:
    void ReseedFromClock() override;
    // Bounds given the wrong way round are taken the right way round.
    std::int32_t Draw(std::int32_t low, std::int32_t high) override;

  private:
    std::mt19937_64 engine_;
};

}  // namespace mx

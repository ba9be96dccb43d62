#pragma once
// The Jet engine's Rnd, so that the same seeds give the same paper order as Access.
#include <cstdint>

namespace mx::db {

class JetRnd {
  public:
    // x < 0: a value fixed by x alone; x > 0: the next value; x = 0: the last value.
    float Next(double x);

  private:
    // The last value is the state over 2^24, so x = 0 needs nothing else; before any
    // draw it gives 0x50000 / 2^24, as the engine does.
    std::uint32_t seed_ = 0x50000;
};

}  // namespace mx::db

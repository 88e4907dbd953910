// Seedable random numbers: integer ranges exclude the upper bound, float ranges include both ends.
// The same seed gives the same sequence on every run of the same build.
#pragma once

#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 0) { InitState(seed); }
    void InitState(uint64_t seed);
    // [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // [min, max], both inclusive.
    float Range(float minInclusive, float maxInclusive);
    // [0, 1] inclusive.
    float value();
    uint64_t next();

  private:
    uint64_t s_[4];
};

}  // namespace engine

// A repeatable white-noise source, so every build writes the same clips.
#pragma once

#include <cstdint>

namespace soundgen {

// Deterministic on every platform (the standard distributions are not).
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    // Uniform in -1…1.
    float next();
    // Uniform in 0…1.
    float unit() { return 0.5f * (next() + 1.0f); }

  private:
    uint32_t state_;
};

}  // namespace soundgen

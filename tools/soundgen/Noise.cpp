/*
 * Advances a 32-bit state and maps its top 24 bits to -1 up to just under 1.
 */
#include "Noise.h"

namespace soundgen {

float Noise::next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

}  // namespace soundgen

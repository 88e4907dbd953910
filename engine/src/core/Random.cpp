/*
 * Produces a repeatable random sequence: the seed is expanded into the shared state, and every
 * draw advances that state, so results depend on the order of calls.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::InitState(uint64_t seed) {
    uint64_t x = seed;
    // Each call moves x on, so the words differ even for seed 0; an all-zero state would yield
    // only zeros.
    for (auto& s : s_) s = splitmix(x);
}

uint64_t Random::next() {  // xoshiro256**
    uint64_t result = rotl(s_[1] * 5, 7) * 9;
    // Taken before s_[1] is overwritten below.
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range uses up no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since a span such as -2000000000 to 2000000000 overflows int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(next() % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
    return static_cast<float>(next() >> 40) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Reversed bounds work too: from 10 to 4, a value of 0.5 gives 7.
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine

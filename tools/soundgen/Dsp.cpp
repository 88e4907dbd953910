/*
 * Creates, filters, shapes and mixes whole buffers of samples at kRate, mostly in place. For
 * seamless loops, loopLength picks a length that holds whole cycles, while addWrapped and
 * filterCircular carry event and filter tails across the join. filter, addAt and fadeEdges treat
 * the buffer's ends as real ends.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

Buffer silence(double seconds) {
    return Buffer(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f);
}

Buffer whiteNoise(size_t samples, uint32_t seed) {
    Noise n(seed);
    Buffer b(samples);
    for (float& s : b) s = n.next();
    return b;
}

// The filter is a copy, so the caller's keeps its state and nothing carries over between calls.
void filter(Buffer& x, Biquad f) {
    for (float& s : x) s = f.process(s);
}

void filterCircular(Buffer& x, Biquad f) {
    // The first pass only settles the filter's state on the signal's own tail.
    for (float s : x) f.process(s);
    for (float& s : x) s = f.process(s);
}

void addWrapped(Buffer& x, const Buffer& event, double at, float gain) {
    if (x.empty()) return;
    const size_t n = x.size();
    // Linear interpolation places the event at its exact fractional time, keeping a loop's events
    // evenly spaced however the period falls on the sample grid.
    const double base = std::floor(at);
    const float frac = static_cast<float>(at - base);
    // The remainder of a negative time is negative, so n is added and the remainder taken again:
    // with n = 100, at = -1.25 gives base -2, start 98 and frac 0.75.
    const size_t start =
        static_cast<size_t>(static_cast<int64_t>(base) % static_cast<int64_t>(n) + static_cast<int64_t>(n)) %
        n;
    // The extra step past the event's end writes the delayed share of its last sample.
    for (size_t i = 0; i <= event.size(); ++i) {
        const float cur = i < event.size() ? event[i] : 0.0f;
        const float prev = i > 0 ? event[i - 1] : 0.0f;
        x[(start + i) % n] += gain * (cur * (1.0f - frac) + prev * frac);
    }
}

void addAt(Buffer& x, const Buffer& event, size_t at, float gain) {
    for (size_t i = 0; i < event.size() && at + i < x.size(); ++i) x[at + i] += gain * event[i];
}

void shape(Buffer& x, const std::function<float(double)>& envelope) {
    for (size_t i = 0; i < x.size(); ++i) x[i] *= envelope(static_cast<double>(i) / kRate);
}

void fadeEdges(Buffer& x, double inSeconds, double outSeconds) {
    // The added 1 keeps the divisor above zero for a zero-length fade, which still silences the
    // edge sample.
    const size_t in = std::min(x.size(), static_cast<size_t>(inSeconds * kRate) + 1);
    const size_t out = std::min(x.size(), static_cast<size_t>(outSeconds * kRate) + 1);
    for (size_t i = 0; i < in; ++i)
        x[i] *= static_cast<float>(
            0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(in)));
    for (size_t i = 0; i < out; ++i)
        x[x.size() - 1 - i] *= static_cast<float>(
            0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(out)));
}

void normalize(Buffer& x, float peak) {
    float m = 0;
    for (float s : x) m = std::max(m, std::abs(s));
    // A silent or empty buffer has no peak to scale from and stays as it is.
    if (m <= 0) return;
    const float k = peak / m;
    for (float& s : x) s *= k;
}

void mix(Buffer& into, const Buffer& add, float gain) {
    if (into.size() < add.size()) into.resize(add.size(), 0.0f);
    for (size_t i = 0; i < add.size(); ++i) into[i] += gain * add[i];
}

// At least one cycle is kept, and rounding happens once over the total, not per cycle: 1 second
// with a period of 0.3 gives 3 cycles, 0.9 seconds long.
size_t loopLength(double seconds, double period, int* cycles) {
    const int n = std::max(1, static_cast<int>(std::lround(seconds / period)));
    if (cycles) *cycles = n;
    return static_cast<size_t>(std::lround(n * period * kRate));
}

}  // namespace soundgen

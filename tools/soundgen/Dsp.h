// Small signal tools for the generated clips: a repeatable noise source, envelopes, filters run over a
// whole buffer, and the two ways clips are made to loop without a click — filtering a periodic buffer
// circularly (its end flows into its start), and adding events around the loop modulo its length.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Biquad.h"
#include "Noise.h"

namespace soundgen {

using Buffer = std::vector<float>;

constexpr int kRate = 44100;

Buffer silence(double seconds);
Buffer whiteNoise(size_t samples, uint32_t seed);
// Runs `filter` over `x` in place. Circular: the buffer is treated as one period of an endless signal,
// so the result loops seamlessly.
void filter(Buffer& x, Biquad f);
void filterCircular(Buffer& x, Biquad f);
// Adds `event` (its samples) into `x` at fractional sample `at`, wrapping around the end.
void addWrapped(Buffer& x, const Buffer& event, double at, float gain = 1.0f);
// Adds `event` at sample `at`, cut at the end.
void addAt(Buffer& x, const Buffer& event, size_t at, float gain = 1.0f);
// Multiplies by `envelope(t seconds)`.
void shape(Buffer& x, const std::function<float(double)>& envelope);
// Raised-cosine fades so one-shots start and end at rest.
void fadeEdges(Buffer& x, double inSeconds, double outSeconds);
// Scales to the given peak.
void normalize(Buffer& x, float peak);
void mix(Buffer& into, const Buffer& add, float gain);
// A loop length in samples that holds a whole number of `period`-second cycles, close to `seconds`.
size_t loopLength(double seconds, double period, int* cycles = nullptr);

}  // namespace soundgen

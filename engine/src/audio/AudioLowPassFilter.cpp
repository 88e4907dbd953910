/*
 * Computes how strongly a resonant second-order low-pass passes a given frequency.
 */
#include "engine/audio/AudioLowPassFilter.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AudioLowPassFilter::responseAt(float frequency) const {
    const float fc =
        std::isfinite(cutoffFrequency) ? std::clamp(cutoffFrequency, kMinCutoff, kMaxCutoff) : kMaxCutoff;
    const float q = std::isfinite(lowpassResonanceQ) ? std::clamp(lowpassResonanceQ, 1.0f, 10.0f) : 1.0f;
    const float r = std::max(frequency, 0.0f) / fc;
    const float re = 1.0f - r * r;
    const float im = r / q;
    // The cap removes the resonance peak: at the cutoff with a Q of 2 the raw gain is 2, returned
    // as 1.
    return std::min(1.0f, 1.0f / std::sqrt(re * re + im * im));
}

}  // namespace engine

RV_DEFINE_TYPE(engine::AudioLowPassFilter)

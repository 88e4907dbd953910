/*
 * Turns the filter's configured distortion level into a usable value from 0 to 1, reading a
 * non-finite setting as none.
 */
#include "engine/audio/AudioDistortionFilter.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AudioDistortionFilter::effectiveLevel() const {
    return std::isfinite(distortionLevel) ? std::clamp(distortionLevel, 0.0f, 1.0f) : 0.0f;
}

}  // namespace engine

RV_DEFINE_TYPE(engine::AudioDistortionFilter)

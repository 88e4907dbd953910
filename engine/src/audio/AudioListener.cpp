/*
 * Chooses the listener that hears the scene and folds two shared volume settings into one gain
 * from 0 to 1. Each enable stamps a listener from a rising counter, so active returns the one
 * enabled last, or null without any.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

float AudioListener::volume = 1.0f;
float AudioListener::masterVolume = 1.0f;

namespace {
uint64_t gEnableCounter = 0;
}

AudioListener* AudioListener::active(const Runtime& runtime) {
    AudioListener* best = nullptr;
    for (AudioListener* l : runtime.FindObjectsOfType<AudioListener>())
        if (!best || l->enableOrder_ > best->enableOrder_) best = l;
    return best;
}

float AudioListener::effectiveVolume() {
    auto safe = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    return safe(volume) * safe(masterVolume);
}

void AudioListener::onEnable() {
    enableOrder_ = ++gEnableCounter;
}

}  // namespace engine

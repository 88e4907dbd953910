// Muffles the sounds of its object's source, or everything heard when it sits on the listener's object
// (a cabin with the windows up). The cut-off and resonance describe a two-pole low-pass; the backend
// renders the filter's response at its high-frequency reference.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioLowPassFilter : public Component {
    RV_COMPONENT(AudioLowPassFilter)
  public:
    static constexpr float kMinCutoff = 10.0f;
    static constexpr float kMaxCutoff = 22000.0f;

    float cutoffFrequency = 5000.0f;  // Hz, 10…22000
    float lowpassResonanceQ = 1.0f;   // 1…10

    // The magnitude of the filter's response at `frequency` Hz (0…1; a resonant peak is capped at 1).
    float responseAt(float frequency) const;
};

RV_DESCRIBE(AudioLowPassFilter) {
    RV_BASE(engine::Component);
    RV_FIELD(cutoffFrequency);
    RV_FIELD(lowpassResonanceQ);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::AudioLowPassFilter)

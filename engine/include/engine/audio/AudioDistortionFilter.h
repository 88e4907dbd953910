// Roughens the sounds of its object's source, or everything heard when it sits on the listener's object.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioDistortionFilter : public Component {
    RV_COMPONENT(AudioDistortionFilter)
  public:
    float distortionLevel = 0.5f;  // 0…1

    float effectiveLevel() const;
};

RV_DESCRIBE(AudioDistortionFilter) {
    RV_BASE(engine::Component);
    RV_FIELD(distortionLevel);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::AudioDistortionFilter)

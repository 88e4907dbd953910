// Colour grading and bloom as a component on a camera's object, so game code switches the effect on
// and off like any other component. While it is on, it decides the camera's post-processing; while it
// is off, the camera draws without any.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderReflection.h"

namespace engine {

class PostProcessEffect : public Component {
    RV_COMPONENT(PostProcessEffect)
  public:
    PostProcessSettings settings;  // `enabled` inside is ignored: the component's own flag decides
};

RV_DESCRIBE(PostProcessEffect) {
    RV_BASE(Component);
    RV_FIELD(settings);
}

}  // namespace engine

// A glow sprite drawn over the scene where its light is (headlights, the sun's disc). On an object
// with a directional light it sits in the light's direction; otherwise at the object's position.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class LensFlare : public Component {
    RV_COMPONENT(LensFlare)
  public:
    float brightness = 1.0f;
    Color color = Color::white();
    float size = 0.1f;  // fraction of the viewport height

    FlareItem item() const;
};

RV_DESCRIBE(LensFlare) {
    RV_BASE(Component);
    RV_FIELD(brightness);
    RV_FIELD(color);
    RV_FIELD(size);
}

}  // namespace engine

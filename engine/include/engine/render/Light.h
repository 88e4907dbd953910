// A light on a scene object: directional (the sun, the moon), point or spot (headlights, lamps). It
// shines along its object's forward axis; the frame takes its pose every frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderReflection.h"

namespace engine {

class Light : public Component {
    RV_COMPONENT(Light)
  public:
    // "type" names the component in scene files, so the kind of light has its own name.
    LightType lightType = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      // m (point, spot)
    float spotAngle = 30.0f;  // full cone angle, degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;  // 0…1
    LightRenderMode renderMode = LightRenderMode::Auto;
    int cullingMask = -1;  // layers it lights; -1 = every layer

    LightItem item() const;
    void onCreate() override;
};

RV_DESCRIBE(Light) {
    RV_BASE(Component);
    RV_FIELD(lightType);
    RV_FIELD(color);
    RV_FIELD(intensity);
    RV_FIELD(range);
    RV_FIELD(spotAngle);
    RV_FIELD(shadows);
    RV_FIELD(shadowStrength);
    RV_FIELD(renderMode);
    RV_FIELD(cullingMask);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::Light)

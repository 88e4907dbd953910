// The scene's look as scene data: fog, ambient light, sky colours or a sky material, and which light
// is the sun. When it is switched on it becomes the process-wide render settings (what
// "static:RenderSettings.fog" reads and writes), so a scene's look follows its own holder.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialRecord.h"
#include "engine/render/RenderReflection.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class RenderSettingsHolder : public Component, public RenderSettings {
    RV_COMPONENT(RenderSettingsHolder)
  public:
    RenderSettingsHolder();

    // "Skybox/Procedural" or "Skybox/Panoramic"; an empty shader draws the sky colours.
    MaterialRecord skyboxMaterial;
    Light* sunLight = nullptr;  // null = the brightest directional light
    // A quality level 0…6 to choose when the scene starts; -1 leaves the player's choice alone.
    int qualityLevel = -1;

    // Makes these values the ones in force.
    void Apply();
    void onEnable() override;
};

RV_DESCRIBE(RenderSettingsHolder) {
    RV_BASE(Component);
    RV_BASE(RenderSettings);
    RV_FIELD(skyboxMaterial);
    RV_FIELD(sunLight);
    RV_FIELD(qualityLevel);
    RV_OP(Apply);
}

}  // namespace engine

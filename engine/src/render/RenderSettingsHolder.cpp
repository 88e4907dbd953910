/*
 * Copies the render settings stored on a scene component into RenderGlobals when the component is
 * enabled, and logs values that cannot be used.
 */
#include "engine/render/RenderSettingsHolder.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderGlobals.h"

namespace engine {

RenderSettingsHolder::RenderSettingsHolder() {
    skyboxMaterial.shader.clear();
}

void RenderSettingsHolder::Apply() {
    RenderSettings& s = RenderGlobals::settings();
    // Copies the RenderSettings part of this object. The skybox must be built after this, or the
    // copy would replace it.
    s = static_cast<const RenderSettings&>(*this);
    std::string error;
    s.skybox = skyboxMaterial.build(runtime().options().contentDir, error);
    if (s.skybox && s.skybox->shader()->shading() != ShadingModel::Sky)
        error += (error.empty() ? "" : "; ") + std::string("shader \"") + skyboxMaterial.shader +
                 "\" is not a sky shader (use \"Skybox/Procedural\" or \"Skybox/Panoramic\")";
    if (!error.empty()) {
        runtime().log().error(gameObject()->path() + ": RenderSettingsHolder.skyboxMaterial: " + error);
        // A skybox with a shader of another kind is reported and then dropped, so the renderer
        // never receives it from here.
        if (s.skybox && s.skybox->shader()->shading() != ShadingModel::Sky) s.skybox.reset();
    }
    RenderGlobals::setSunObject(sunLight ? sunLight->gameObject()->id() : 0);
    // A negative level means "leave the current quality as it is"; other values are refused by
    // setQualityLevel if out of range.
    if (qualityLevel >= 0 && !RenderGlobals::quality().setQualityLevel(qualityLevel))
        runtime().log().error(gameObject()->path() + ": RenderSettingsHolder.qualityLevel: " +
                              std::to_string(qualityLevel) + " is not a level 0…6");
}

void RenderSettingsHolder::onEnable() {
    Apply();
}

}  // namespace engine

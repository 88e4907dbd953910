/*
 * Makes the render components and the two global settings objects known to the type registry under
 * fixed text names. Components are registered by type, while the settings are registered as the
 * addresses of existing objects.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessEffect.h"
#include "engine/render/RenderGlobals.h"
#include "engine/render/RenderSettingsHolder.h"

namespace engine {

void registerRenderTypes(TypeRegistry& registry) {
    registry.registerComponent<Camera>("Camera");
    registry.registerComponent<Light>("Light");
    registry.registerComponent<MeshFilter>("MeshFilter");
    registry.registerComponent<MeshRenderer>("MeshRenderer");
    registry.registerComponent<MaterialAsset>("MaterialAsset");
    registry.registerComponent<LineRenderer>("LineRenderer");
    registry.registerComponent<ParticleSystem>("ParticleSystem");
    registry.registerComponent<LensFlare>("LensFlare");
    registry.registerComponent<RenderSettingsHolder>("RenderSettingsHolder");
    registry.registerComponent<PostProcessEffect>("PostProcessEffect");
    // These addresses point into the static state of RenderGlobals. They stay valid after
    // RenderGlobals::reset, which assigns new contents to the same objects.
    registry.registerStatic("RenderSettings", &RenderGlobals::settings());
    registry.registerStatic("QualitySettings", &RenderGlobals::quality());
}

}  // namespace engine

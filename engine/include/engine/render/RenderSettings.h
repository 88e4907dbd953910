// The scene-wide look: fog, ambient light, the sky and which light is the sun. One record the engine
// keeps for the whole process; every frame description carries a copy.
#pragma once

#include <algorithm>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;       // 1/m, exponential modes
    float fogStartDistance = 0.0f;  // m, linear mode
    float fogEndDistance = 300.0f;  // m, linear mode
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    float ambientIntensity = 1.0f;
    // Sky material ("Skybox/Procedural": "_SkyTint", "_GroundColor", "_Exposure"; "Skybox/Panoramic":
    // "_MainTex" as a latitude-longitude image). Null draws the gradient below.
    std::shared_ptr<Material> skybox;
    Color skyTopColor{0.28f, 0.48f, 0.80f, 1.0f};
    Color skyHorizonColor{0.72f, 0.80f, 0.88f, 1.0f};
    Color groundColor{0.37f, 0.35f, 0.33f, 1.0f};
    // Stars over the gradient sky, 0 (none, by day) … 1 (a clear night).
    float stars = 0.0f;
    // Index into the frame's lights of the sun (casts the shadow map, places the sun disc); -1 picks
    // the brightest directional light.
    int sun = -1;
    float flareStrength = 1.0f;
};

// How bright the sky and the fog are drawn, 0.04…1: full in daylight (an ambient light of 0.2 or more in its
// brightest channel), darker as the ambient light goes down for the night, so a night scene does not sit
// under a daylight sky.
inline float skyBrightness(const RenderSettings& s) {
    const Color a = s.ambientLight * s.ambientIntensity;
    const float m = std::max(a.r, std::max(a.g, a.b));
    return std::clamp(m / 0.2f, 0.04f, 1.0f);
}

}  // namespace engine

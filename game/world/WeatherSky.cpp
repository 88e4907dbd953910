/*
 * Each frame finds the first look whose light is on, copies its colours into the global render
 * settings and tints the lit particles from it.
 */
#include "game/world/WeatherSky.h"

#include <algorithm>

#include "engine/render/RenderGlobals.h"

namespace game {

void WeatherSky::onStart() {
    // Unset particles still get an entry, so ownColours_ keeps the same indexes as litParticles.
    for (const engine::ParticleSystem* p : litParticles)
        ownColours_.push_back(p ? p->startColor : engine::Color{});
    // Runs after the colours are saved, since onFrame overwrites startColor.
    onFrame();
}

void WeatherSky::onFrame() {
    current_ = -1;
    for (size_t i = 0; i < looks.size(); ++i) {
        const engine::Light* l = looks[i].light;
        if (l && !l->isDestroyed() && l->isActiveAndEnabled()) {
            current_ = static_cast<int>(i);
            break;
        }
    }
    if (current_ < 0) return;
    const SkyLook& k = looks[static_cast<size_t>(current_)];
    engine::RenderSettings& rs = engine::RenderGlobals::settings();
    rs.ambientLight = k.ambientLight;
    rs.skyTopColor = k.skyTopColor;
    rs.skyHorizonColor = k.skyHorizonColor;
    rs.groundColor = k.groundColor;
    rs.stars = k.stars;
    // New drops take the light (they live about a second, so the rain changes with the weather at once).
    const engine::Color lit = k.ambientLight + k.light->color * k.light->intensity;
    for (size_t i = 0; i < litParticles.size() && i < ownColours_.size(); ++i) {
        engine::ParticleSystem* p = litParticles[i];
        if (!p || p->isDestroyed()) continue;
        const engine::Color& own = ownColours_[i];
        // Starts from the saved colour, so the tint does not build up frame after frame. Light of
        // 1.4 counts as 1, so a particle never gets brighter than its own colour.
        p->startColor = {own.r * std::min(lit.r, 1.0f), own.g * std::min(lit.g, 1.0f),
                         own.b * std::min(lit.b, 1.0f), own.a};
    }
}

}  // namespace game

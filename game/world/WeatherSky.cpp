#include "game/world/WeatherSky.h"

#include "engine/render/RenderGlobals.h"

namespace game {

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
}

}  // namespace game

/*
 * Sets one uniform render scale at start: a 1280 × 960 window gives 0.5, a 320 × 240 one stays at
 * 1.
 */
#include "game/ui/Resolucao.h"

#include <algorithm>

#include "game/ui/GraphicsOutput.h"

namespace game {

void Resolucao::onStart() {
    // At least 1, so the divisions below never divide by zero.
    const float w = static_cast<float>(std::max(graphics::screenWidth(), 1));
    const float h = static_cast<float>(std::max(graphics::screenHeight(), 1));
    graphics::setRenderScale(std::min({640.0f / w, 480.0f / h, 1.0f}));
}

}  // namespace game

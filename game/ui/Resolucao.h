// A start-up adjustment: when it starts, the scene is drawn at 640 × 480 (at most; a smaller window keeps
// its own size) and scaled up to the window. The window itself, and whether it fills the screen, stay the
// player's choice (F11).
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class Resolucao : public engine::Component {
    RV_COMPONENT(Resolucao)
  public:
    void onStart() override;
};
RV_DESCRIBE(Resolucao) {
    RV_BASE(engine::Component);
}

}  // namespace game

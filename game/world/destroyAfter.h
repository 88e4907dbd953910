// Removes its object once it has been around for `destroyTime` seconds of game time.
#pragma once

#include "engine/core/Component.h"

namespace game {

class destroyAfter : public engine::Component {
    RV_COMPONENT(destroyAfter)
  public:
    float destroyTime = 5.0f;  // s
    float timer = 0.0f;        // s so far

    void onFrame() override;
};
RV_DESCRIBE(destroyAfter) {
    RV_BASE(engine::Component);
    RV_FIELD(destroyTime);
    RV_FIELD(timer);
}

}  // namespace game

// Keeps its object facing a target: every frame its forward axis points at the target, world up up.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SimpleLookAt : public engine::Component {
    RV_COMPONENT(SimpleLookAt)
  public:
    engine::Transform* target = nullptr;

    void onFrame() override;
};
RV_DESCRIBE(SimpleLookAt) {
    RV_BASE(engine::Component);
    RV_FIELD(target);
}

}  // namespace game

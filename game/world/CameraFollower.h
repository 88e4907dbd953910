// Keeps its object at the main camera's position plus an offset (its rotation stays): the rain falls from a
// disc over wherever the player looks from, and the drops, simulated in world space, stay behind
// when the camera moves on.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CameraFollower : public engine::Component {
    RV_COMPONENT(CameraFollower)
  public:
    engine::Vector3 offset{0, 18, 0};  // m, world axes
    // Metres ahead of the camera the disc is centred, so the drops fill the view rather than behind it.
    float lead = 10;

    void onAfterFrame() override;
};

RV_DESCRIBE(CameraFollower) {
    RV_BASE(engine::Component);
    RV_FIELD(offset);
    RV_FIELD(lead);
}

}  // namespace game

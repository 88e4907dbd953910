// The HUD's free-look camera: it circles the truck at a fixed distance, turned around it and up and down
// while the HUD's arrow buttons are held, and starts behind the truck each time it is switched on.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/Button.h"

namespace game {

class FreeLookCamera : public engine::Component {
    RV_COMPONENT(FreeLookCamera)
  public:
    engine::Transform* target = nullptr;
    float distance = 14.0f;   // m from the target's centre
    float height = 2.0f;      // m above the target's origin it looks at
    float turnSpeed = 70.0f;  // degrees per second while an arrow is held
    float minPitch = -5.0f;   // degrees
    float maxPitch = 75.0f;
    float yaw = 0.0f;  // around the target, from behind it
    float pitch = 15.0f;
    engine::Button* up = nullptr;
    engine::Button* down = nullptr;
    engine::Button* left = nullptr;
    engine::Button* right = nullptr;

    void onEnable() override;
    void onAfterFrame() override;

  private:
    void place();
};
RV_DESCRIBE(FreeLookCamera) {
    RV_BASE(engine::Component);
    RV_FIELD(target);
    RV_FIELD(distance);
    RV_FIELD(height);
    RV_FIELD(turnSpeed);
    RV_FIELD(minPitch);
    RV_FIELD(maxPitch);
    RV_FIELD(yaw);
    RV_FIELD(pitch);
    RV_FIELD(up);
    RV_FIELD(down);
    RV_FIELD(left);
    RV_FIELD(right);
}

}  // namespace game

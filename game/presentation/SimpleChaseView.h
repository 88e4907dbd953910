// A plain chase view for a camera: it follows a target from behind and above, smoothed, and looks at
// a point just above it. It is the scene's fallback view: while another camera shows the whole screen
// over it (a vehicle's or the walker's own view) its camera stands down, so the scene has one main camera
// at a time, and it comes back when that view goes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class SimpleChaseView : public engine::Component {
    RV_COMPONENT(SimpleChaseView)
  public:
    engine::Transform* target = nullptr;
    float distance = 14.0f;          // m behind the target
    float height = 5.0f;             // m above it
    float lookHeight = 2.0f;         // m above the target's origin the view aims at
    float positionSmoothing = 4.0f;  // 1/s: how fast the view closes the gap
    float rotationSmoothing = 8.0f;  // 1/s

    // What is followed this frame (`target` while it lives), or null.
    engine::Transform* followed() const;
    // Puts the camera at its place behind the target at once.
    void Snap();

    void onStart() override;
    void onAfterFrame() override;

  private:
    void standDownUnderOtherViews();
    engine::Vector3 desiredPosition(const engine::Transform& t) const;
    engine::Vector3 heading_{0, 0, 1};
};

RV_DESCRIBE(SimpleChaseView) {
    RV_BASE(engine::Component);
    RV_FIELD(target);
    RV_FIELD(distance);
    RV_FIELD(height);
    RV_FIELD(lookHeight);
    RV_FIELD(positionSmoothing);
    RV_FIELD(rotationSmoothing);
    RV_OP(Snap);
}

}  // namespace game

RV_EXTERN_TYPE(game::SimpleChaseView)

// A visible suspension spring stretched between the body and a wheel: every frame it turns towards the
// wheel's attachment point and scales its length (local z) to reach it, so it follows the wheel travel.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/WheelCollider.h"

namespace game {

class RodoVSSuspensionSpringMesh : public engine::Component {
    RV_COMPONENT(RodoVSSuspensionSpringMesh)
  public:
    engine::GameObject* _springMesh = nullptr;
    engine::WheelCollider* _wheelCollider = nullptr;
    float _springPointOffset = 0.0f;  // along the wheel's right axis, m
    float _sizeAdjustment = 1.0f;     // length per metre of distance, never below 0.01
    bool lookAt = true;

    // The point on the wheel the spring reaches (its centre moved along its right axis).
    engine::Vector3 attachmentPoint() const;

    void onCreate() override;
    void onFrame() override;
};

RV_DESCRIBE(RodoVSSuspensionSpringMesh) {
    RV_BASE(engine::Component);
    RV_FIELD(_springMesh);
    RV_FIELD(_wheelCollider);
    RV_FIELD(_springPointOffset);
    RV_FIELD(_sizeAdjustment);
    RV_FIELD(lookAt);
}
}  // namespace game

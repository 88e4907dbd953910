// An orbit camera around a car: it follows behind at `distance` and `height`, easing its yaw and height.
// One finger (or the mouse) dragged outside the interface turns it round the car and raises or lowers it;
// a second finger pinches the distance between `minDistance` and 20 m. RotationInput() is the mouse form
// (right button turns, the wheel zooms), kept for scenes that call it; the frame step uses the touch form,
// which the mouse also drives.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class CamConfig : public engine::Component {
    RV_COMPONENT(CamConfig)
  public:
    engine::Transform* car = nullptr;
    engine::Rigidbody* corpoRigido = nullptr;
    float distance = 6.4f;
    float minDistance = 3.0f;
    float height = 1.4f;
    float rotationDamping = 2.0f;
    float heightDamping = 2.0f;
    float localVelocity = 0.0f;
    float InputX = 0.0f;
    float NovaYRot = 0.0f;
    bool RotPermitida = false;
    bool ZoomPermitido = false;
    int DedoAtual = 0;

    void RotationInput();
    void RotationInputAndroid();

    void onStart() override;
    void onFrame() override;
};
RV_DESCRIBE(CamConfig) {
    RV_BASE(engine::Component);
    RV_FIELD(car);
    RV_FIELD(distance);
    RV_FIELD(minDistance);
    RV_FIELD(height);
    RV_FIELD(rotationDamping);
    RV_FIELD(heightDamping);
    RV_FIELD(localVelocity);
    RV_FIELD(InputX);
    RV_FIELD(NovaYRot);
    RV_FIELD(RotPermitida);
    RV_FIELD(ZoomPermitido);
    RV_FIELD(DedoAtual);
    RV_OP(RotationInput);
}

}  // namespace game

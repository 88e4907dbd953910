// The interior camera's look to the side. In turn-following mode (`AutoRotation`) the view turns by twice
// the front wheel's steer angle, smoothly. Otherwise a finger (or the mouse) dragged outside the interface
// turns it, between 35 degrees left and 50 right; let go, and after `TimeToBack` seconds it drifts back to
// straight ahead. The first time it leaves turn-following mode the cab's sound gets muffled: a low-pass
// filter (2500 Hz) and a little distortion on the camera.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/physics/WheelCollider.h"

namespace game {

class CameraInt : public engine::Component {
    RV_COMPONENT(CameraInt)
  public:
    bool AutoRotation = false;
    engine::GameObject* Truck = nullptr;  // the interior camera
    float RotY = 0.0f;
    float InputX = 0.0f;
    engine::WheelCollider* WheelRotAux = nullptr;
    float TimeToBack = 5.0f;
    float CurrentTime = 0.0f;
    bool CanRot = false;
    bool Back = false;
    int CurrentFinger = 0;
    float PosZInicial = 0.0f;

    void AtivaRot();
    void DesativaRot();

    void onStart() override;
    void onFrame() override;

  private:
    engine::Transform& camera();
    bool filtersAdded_ = false;
};
RV_DESCRIBE(CameraInt) {
    RV_BASE(engine::Component);
    RV_FIELD(AutoRotation);
    RV_FIELD(Truck);
    RV_FIELD(RotY);
    RV_FIELD(InputX);
    RV_FIELD(WheelRotAux);
    RV_FIELD(TimeToBack);
    RV_FIELD(CurrentTime);
    RV_FIELD(CanRot);
    RV_FIELD(Back);
    RV_FIELD(CurrentFinger);
    RV_FIELD(PosZInicial);
    RV_OP(AtivaRot);
    RV_OP(DesativaRot);
}

}  // namespace game

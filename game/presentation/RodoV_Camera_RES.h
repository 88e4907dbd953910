// Swaps a vehicle's two engine-sound set-ups with its cab camera: the interior one plays while the cab
// camera ("Cameras/Camera3" below the vehicle) is active, the exterior one otherwise.
#pragma once

#include "engine/core/Component.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

class RodoV_Camera_RES : public engine::Component {
    RV_COMPONENT(RodoV_Camera_RES)
  public:
    engine::GameObject* exterior = nullptr;
    engine::GameObject* interior = nullptr;
    engine::GameObject* car = nullptr;
    engine::GameObject* interiorCamera = nullptr;
    RodoVehicleController* msv = nullptr;

    void onCreate() override;
    void onFrame() override;
};

RV_DESCRIBE(RodoV_Camera_RES) {
    RV_BASE(engine::Component);
    RV_FIELD(exterior);
    RV_FIELD(interior);
    RV_FIELD(car);
    RV_FIELD(interiorCamera);
    RV_FIELD(msv);
}

}  // namespace game

// Keeps the map's light shafts measured against the vehicle the player drives: whenever the scene
// controller's current vehicle changes (a switch, the start), each light manager is pointed at it. A
// shaft still prefers the main camera while one is on, so this is what it fades against when none is.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/world/LightManager.h"

namespace game {

class RodoVehicleController;
class VehicleSceneLink;

class LightTargetFollower : public engine::Component {
    RV_COMPONENT(LightTargetFollower)
  public:
    engine::GameObject* controls = nullptr;  // the scene controller's object
    std::vector<LightManager*> managers;

    void onStart() override;
    void onFrame() override;

  private:
    VehicleSceneLink* link_ = nullptr;
    RodoVehicleController* followed_ = nullptr;
};

RV_DESCRIBE(LightTargetFollower) {
    RV_BASE(engine::Component);
    RV_FIELD(controls);
    RV_FIELD(managers);
}

}  // namespace game

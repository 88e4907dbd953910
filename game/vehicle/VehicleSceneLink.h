// What a vehicle needs from the scene controller of its scene: registering in its vehicle list, leaving
// it, knowing which vehicle is current and which input scheme is active. The scene controller derives
// from this class, so the vehicle layer never includes the scene layer (the scene depends on the
// vehicle, not the other way round).
#pragma once

#include "engine/core/Component.h"

namespace game {

class RodoVehicleController;

class VehicleSceneLink : public engine::Component {
  public:
    // Appends the vehicle's object to the vehicle list unless it is already listed.
    virtual void registerVehicle(RodoVehicleController& vehicle) = 0;
    // Called when the vehicle is destroyed: the current index moves down when it is at or after the
    // vehicle's index, then the vehicle leaves the list.
    virtual void unregisterVehicle(RodoVehicleController& vehicle) = 0;
    // The vehicle at the current index, or null.
    virtual RodoVehicleController* currentVehicleController() const = 0;
    // True while the keyboard scheme is active (the automatic gearbox uses a higher pedal threshold).
    virtual bool keyboardSchemeActive() const = 0;
};

RV_DESCRIBE(VehicleSceneLink) {
    RV_BASE(engine::Component);
}

}  // namespace game

RV_EXTERN_TYPE(game::VehicleSceneLink)

// What every presentation part of a vehicle (cameras, gauges, lights, sounds, smoke, dents, tyre marks)
// does the same way: find its vehicle when created, join the vehicle's presentation chain, leave it when
// destroyed, and, with no vehicle to serve, say so once in the log and switch itself off.
#pragma once

#include "engine/core/Component.h"
#include "game/vehicle/RodoVehicleController.h"
#include "game/vehicle/VehiclePresentation.h"

namespace game {

class VehiclePresentationPart : public engine::Component, public VehiclePresentation {
  public:
    RodoVehicleController* vehicle() const { return vehicle_; }

    void onCreate() override;
    void onDestroy() override;

  protected:
    // Where the part looks for its vehicle: on its own object, or on it or any parent.
    enum class Seat { NextToVehicle, OnOrBelowVehicle };

    // `part` names the part in the log line; `withoutVehicle` says what the player loses without it.
    VehiclePresentationPart(const char* part, Seat seat, const char* withoutVehicle)
        : part_(part), seat_(seat), withoutVehicle_(withoutVehicle) {}

    // After the part has joined its vehicle's chain.
    virtual void onJoined() {}

    RodoVehicleController* vehicle_ = nullptr;

  private:
    const char* part_;
    Seat seat_;
    const char* withoutVehicle_;
};

}  // namespace game

// Telling one vehicle's pass through a trigger volume from the many trigger events it causes. A truck
// touches a volume with several colliders (cab, chassis, wheels, a tagged marker box) and drags a coupled
// trailer with colliders of its own; every one of them enters and leaves on its own. Charging rules
// (tolls, fines) want one event per vehicle per pass: a pass starts when the first collider of a vehicle
// enters and ends once none of its colliders has been inside for `kRearmSeconds`, so the trailer that
// follows the cab through a short volume belongs to the same pass.
//
// A collider's vehicle is the object carrying the `RodoVehicleController` above it; a trailer held by a
// coupling joint belongs to the vehicle that holds the joint; anything else is its own rigid body (or,
// without one, its own object).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collider.h"

namespace game {

class RodoVehicleController;

class VehiclePasses {
  public:
    static constexpr float kRearmSeconds = 3.0f;

    // The object that stands for the collider's vehicle (never null for a live collider).
    static engine::GameObject* vehicleOf(engine::Collider& c);
    // The driving vehicle of the collider, through a coupled trailer too, or null.
    static RodoVehicleController* controllerOf(engine::Collider& c);

    // True when this entry starts a new pass of the collider's vehicle.
    bool enter(engine::Collider& c, float now);
    void exit(engine::Collider& c, float now);

  private:
    struct Inside {
        engine::Collider* collider;
        uint64_t objectId;
    };
    struct Pass {
        std::vector<Inside> inside;
        float lastInside = 0;
    };
    void forgetGone(engine::Runtime& rt, Pass& p, float now);
    std::unordered_map<uint64_t, Pass> passes_;
};

}  // namespace game

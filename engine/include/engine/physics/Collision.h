// What a collision hook receives: the other collider, its body and object, the contacts from this side's
// point of view and the relative velocity of the two bodies when they met.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/sim/PhysicsTypes.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

// From this side's point of view: the normal points from the other collider towards this one.
using ContactPoint = sim::BasicContactPoint<Collider>;

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its body, if any
    GameObject* gameObject = nullptr;
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};

}  // namespace engine

// Small value types shared by the physics layer: force modes, body settings enums, query options,
// contact and hit records, the owner handles, the trigger/collision event record and a status result for
// bad input.
//
// Coordinates are the engine's own (y up, z forward, x right, left-handed). Bullet is fed the very
// same numbers: rotations, cross products and torques are plain algebra and stay consistent; only the
// picture of "which way is clockwise" differs, and nothing in the simulation depends on that.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::sim {

class Collider;
class Body;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Freeze flags; combine with |.
enum RigidbodyConstraints : std::uint32_t {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// Whether a query reports trigger colliders. UseGlobal follows PhysicsWorld::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

namespace PhysicsLayers {
inline constexpr int Count = 32;
inline constexpr int IgnoreRaycast = 2;
inline constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
// Queries skip the "ignore raycast" layer unless a mask says otherwise.
inline constexpr std::uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycast);
}  // namespace PhysicsLayers

// What owns a collider or a body on the engine's side (its component): events, hits and queries hand it
// back without the physics layer knowing the engine's types.
class ColliderOwner {
  protected:
    ~ColliderOwner() = default;
};
class BodyOwner {
  protected:
    ~BodyOwner() = default;
};

// A contact point, naming the colliders of whichever layer reads it: the physics layer's own here, the
// engine's components in collision events.
template <class C>
struct BasicContactPoint {
    Vector3 point;
    Vector3 normal;  // points from the other collider towards thisCollider
    float separation = 0;
    C* thisCollider = nullptr;
    C* otherCollider = nullptr;

    // The same contact, naming the other layer's colliders.
    template <class D>
    BasicContactPoint<D> withColliders(D* self, D* other) const {
        return {point, normal, separation, self, other};
    }
};
using ContactPoint = BasicContactPoint<Collider>;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Body* rigidbody = nullptr;
};

enum class PhysicsEventType {
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit
};

// One side of an event. `collider` and `owner` are null once that collider was destroyed; the copied
// owner id and tag still say whose it was.
struct EventSide {
    Collider* collider = nullptr;
    Body* body = nullptr;
    ColliderOwner* owner = nullptr;
    std::uint64_t ownerId = 0;
    std::string tag;
    bool isTrigger = false;
    bool destroyed = false;
};

// One event per collider pair. Contacts are given from a's point of view (thisCollider = a);
// relativeVelocity is a's body velocity minus b's, taken before the step that made the contact.
struct PhysicsEvent {
    PhysicsEventType type = PhysicsEventType::TriggerEnter;
    EventSide a;
    EventSide b;
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;
};

// Result of an operation that can be refused because of bad data.
struct Status {
    bool ok = true;
    std::string message;
    static Status Ok() { return {}; }
    static Status Error(std::string text) { return {false, std::move(text)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace engine::sim

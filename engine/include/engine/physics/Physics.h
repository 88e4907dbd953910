// Scene queries and world settings: sphere overlap, ray, ray-all (nearest first), line; layer masks; the
// layer collision matrix; gravity. Queries skip layer 2 ("Ignore Raycast") unless the mask asks for it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/sim/PhysicsTypes.h"

namespace engine {

class Collider;
class Rigidbody;
class Runtime;
using sim::QueryTriggerInteraction;
namespace PhysicsLayers = sim::PhysicsLayers;

// Holds a bare, non-owning pointer to the collider component, so a hit kept for later dangles once
// that collider is destroyed. A default-constructed hit has a null collider, so test it before
// following it.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    // Worked out on request, not stored with the hit. It is only declared here because Collider is
    // an incomplete type in this header.
    Rigidbody* rigidbody() const;
};

struct Physics {
    static constexpr std::uint32_t DefaultRaycastLayers = sim::PhysicsLayers::DefaultRaycastLayers;
    static constexpr std::uint32_t AllLayers = sim::PhysicsLayers::AllLayers;
    static Vector3 gravity();
    static void setGravity(const Vector3& g);
    // The default distance stands for "no limit" yet stays a finite float. Don't square it in
    // single precision: 1e30 squared is 1e60, past the float maximum of about 3.4e38, and becomes
    // infinity.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = 1e30f, std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = 1e30f,
                                              std::uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Takes two end points where Raycast takes a direction, so the segment itself bounds the
    // search and there is no distance argument.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         std::uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The result lists colliders, not bodies. A body can own several, so code acting once per body
    // has to filter out repeats itself.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, std::uint32_t layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& center, float radius,
                            std::uint32_t layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // `ignore` defaults to true, so the two-argument call switches the pair off; pass false to let
    // the layers collide again.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine

// The 3D physics world: owns the Bullet simulation, steps it with the engine's order (wheels and joint
// drives apply their forces, bodies integrate, then contacts are compared with the last step's to make
// enter/stay/exit events), answers queries and holds the layer collision matrix.
//
// The caller runs the components' physics-step hooks, then step(dt), then drains the events and hands
// each to both sides. Events also come from switching a collider or body off and from destroying it
// (exits, delivered with the next drain).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/sim/PhysicsTypes.h"

namespace engine::sim {

class Collider;
class Body;
class WheelCollider;
class ConfigurableJoint;
class TerrainCollider;

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 gravity() const { return gravity_; }
    void setGravity(const Vector3& g);

    // One physics step of `dt` seconds (ignored unless 0 < dt ≤ 1).
    void step(float dt);
    float lastStepLength() const { return lastDt_; }
    std::uint64_t stepCount() const { return stepCount_; }

    // Layer collision matrix (symmetric; everything collides by default).
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool getIgnoreLayerCollision(int layerA, int layerB) const;
    std::uint32_t layerCollisionMask(int layer) const;

    // Default for queries that pass QueryTriggerInteraction::UseGlobal.
    bool queriesHitTriggers = true;

    bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = 1e30f,
                 std::uint32_t layerMask = PhysicsLayers::DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // Every collider the ray crosses, once each (its nearest hit), nearest first.
    std::vector<RaycastHit> raycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = 1e30f,
        std::uint32_t layerMask = PhysicsLayers::DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // First hit between two points.
    bool linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                  std::uint32_t layerMask = PhysicsLayers::DefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // Colliders touching or inside the sphere, in creation order.
    std::vector<Collider*> overlapSphere(
        const Vector3& center, float radius, std::uint32_t layerMask = PhysicsLayers::DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    bool checkSphere(const Vector3& center, float radius,
                     std::uint32_t layerMask = PhysicsLayers::DefaultRaycastLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

    // Events since the last drain, in the order they happened.
    std::vector<PhysicsEvent> drainEvents();
    const std::vector<PhysicsEvent>& pendingEvents() const { return events_; }
    // Joints that broke since the last drain.
    std::vector<ConfigurableJoint*> drainBrokenJoints();

    // The first enabled terrain, in creation order (the scene's active terrain).
    TerrainCollider* activeTerrain() const;

    std::size_t bodyCount() const;
    std::size_t colliderCount() const;

    // Defined by the private implementation; only its own parts can reach it.
    struct Impl;

  private:
    // The bodies, colliders, wheels and joints reach the world's internals; nothing else does.
    friend class Body;
    friend class Collider;
    friend class WheelCollider;
    friend class ConfigurableJoint;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

    std::unique_ptr<Impl> impl_;
    Vector3 gravity_{0, -9.81f, 0};
    float lastDt_ = 0.02f;
    std::uint64_t stepCount_ = 0;
    std::vector<PhysicsEvent> events_;
};

}  // namespace engine::sim

// The physics system of a runtime: owns the simulation world and, once per physics step (after the
// components' physics-step hooks), pushes component settings and moved transforms into it, steps it,
// writes body poses back and delivers trigger and collision events to the components of both objects —
// also to disabled ones.
#pragma once

#include <vector>

#include <memory>
#include "engine/core/Runtime.h"

#include "engine/physics/sim/PhysicsWorld.h"
#include "engine/physics/sim/PhysicsWorld2D.h"

namespace engine {

class Rigidbody;
class Collider;
class ConfigurableJoint;
class Rigidbody2D;

class PhysicsSystem : public System {
  public:
    // The current runtime's physics, created on first use.
    static PhysicsSystem& get();
    static PhysicsSystem& of(Runtime& rt);

    sim::PhysicsWorld& world() { return world_; }
    // The flat world of 2D bodies, stepped after the 3D one; made when the first 2D body needs it.
    sim::PhysicsWorld2D& world2D();
    void onPhysicsStep(float dt) override;
    void onSceneUnloaded() override {}

    void add(Rigidbody* b);
    void remove(Rigidbody* b);
    void add(Collider* c);
    void remove(Collider* c);
    void add(ConfigurableJoint* j);
    void add(Rigidbody2D* b);
    void remove(Rigidbody2D* b);
    void remove(ConfigurableJoint* j);
    // Colliders below `b` re-decide which body they belong to.
    void reattachBelow(Rigidbody* b);
    const std::vector<Collider*>& colliders() const { return colliders_; }

  private:
    void deliver();
    sim::PhysicsWorld world_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<ConfigurableJoint*> joints_;
    std::unique_ptr<sim::PhysicsWorld2D> world2D_;
    std::vector<Rigidbody2D*> bodies2D_;
};

// Registers the physics component types.
void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace engine

// The 2D physics world (Box2D) for flat, screen-space bodies such as a spinning prize wheel.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"

class b2World;

namespace engine::sim {

class RigidBody2D;

class PhysicsWorld2D {
  public:
    PhysicsWorld2D();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    Vector2 gravity() const { return gravity_; }
    void setGravity(const Vector2& g);
    // One step of `dt` seconds (ignored unless 0 < dt ≤ 1).
    void step(float dt);

  private:
    friend class RigidBody2D;
    std::unique_ptr<b2World> world_;
    std::vector<RigidBody2D*> bodies_;
    Vector2 gravity_{0, -9.81f};
};

}  // namespace engine::sim

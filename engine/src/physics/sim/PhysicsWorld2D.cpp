/*
 * Steps a Box2D world and calls holdFrozenAxes on every body both before and after the solver
 * runs.
 */
#include "engine/physics/sim/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/sim/RigidBody2D.h"

namespace engine::sim {

PhysicsWorld2D::PhysicsWorld2D() : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))) {}

PhysicsWorld2D::~PhysicsWorld2D() {
    // The Box2D bodies die with the world, so wrappers that outlive it must lose their pointers.
    for (RigidBody2D* b : bodies_) {
        b->world_ = nullptr;
        b->body_ = nullptr;
    }
}

void PhysicsWorld2D::setGravity(const Vector2& g) {
    gravity_ = g;
    world_->SetGravity(b2Vec2(g.x, g.y));
}

void PhysicsWorld2D::step(float dt) {
    if (!(dt > 0.0f && dt <= 1.0f)) return;
    for (RigidBody2D* b : bodies_) b->holdFrozenAxes();
    world_->Step(dt, 8, 3);
    for (RigidBody2D* b : bodies_) b->holdFrozenAxes();
}

}  // namespace engine::sim

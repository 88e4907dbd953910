/*
 * Checks the spin of a 2D body through its public calls: torque, drag, frozen axes and rotation
 * are set up, a world is stepped at 0.02 s, and the results are read back in degrees.
 */
#include <gtest/gtest.h>

#include "engine/physics/sim/PhysicsWorld2D.h"
#include "engine/physics/sim/RigidBody2D.h"

using namespace engine;
using namespace engine::sim;

namespace {

TEST(RigidBody2D, TorqueSpinsAFrozenWheelThatDragSlowsDown) {
    PhysicsWorld2D world;
    RigidBody2D wheel(world);
    wheel.setConstraints(FreezePosition2D);
    wheel.setAngularDrag(0.5f);
    wheel.setInertia(10);
    wheel.addTorque(500);
    world.step(0.02f);
    // 500 N·m on 10 kg·m² for one step: 1 rad/s, less Box2D's drag factor 1 / (1 + 0.5 · dt).
    EXPECT_NEAR(wheel.angularVelocity(), 1.0f / (1 + 0.5f * 0.02f) * Mathf::Rad2Deg, 0.01f);
    float last = wheel.angularVelocity();
    // No torque is added again, so drag alone acts: each step divides the speed by 1.01, and the
    // 101 steps together turn the wheel about 73 degrees.
    for (int i = 0; i < 100; ++i) world.step(0.02f);
    EXPECT_LT(wheel.angularVelocity(), last);
    EXPECT_GT(wheel.rotation(), 50.0f);          // degrees turned
    EXPECT_EQ(wheel.position(), Vector2(0, 0));  // gravity does not move a frozen body
}

TEST(RigidBody2D, AngularVelocityAndRotationAreInDegrees) {
    PhysicsWorld2D world;
    world.setGravity({0, 0});
    RigidBody2D body(world);
    body.setAngularDrag(0);
    body.setAngularVelocity(90);
    for (int i = 0; i < 50; ++i) world.step(0.02f);
    EXPECT_NEAR(body.rotation(), 90.0f, 0.01f);
    body.setRotation(10);
    EXPECT_NEAR(body.rotation(), 10.0f, 1e-4f);
    body.setConstraints(FreezeRotation2D);
    // With rotation frozen, a new spin is dropped at once, before a step runs.
    body.setAngularVelocity(50);
    EXPECT_EQ(body.angularVelocity(), 0.0f);
}

}  // namespace

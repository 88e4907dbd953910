// Small scenes shared by the physics tests: grounds of each kind and a four-wheel vehicle with the
// game's own suspension settings.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/sim/Body.h"
#include "engine/physics/sim/Collider.h"
#include "engine/physics/sim/PhysicsWorld.h"
#include "engine/physics/sim/TerrainCollider.h"
#include "engine/physics/sim/WheelCollider.h"

namespace physics_test {

using namespace engine;
using namespace engine::sim;

inline constexpr float kDt = 0.02f;

inline void run(PhysicsWorld& w, float seconds) {
    int steps = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < steps; ++i) w.step(kDt);
}

// A flat ground box whose top face is at y = 0.
inline std::unique_ptr<Collider> groundBox(PhysicsWorld& w, float half = 200.0f) {
    auto c = std::make_unique<Collider>(w);
    c->setBox({half * 2, 1, half * 2});
    c->setWorldPose({0, -0.5f, 0}, Quaternion::identity());
    return c;
}

// A flat triangle-mesh grid at y = 0 of n×n quads spanning `extent` metres, centred on the origin.
inline std::unique_ptr<Collider> groundMesh(PhysicsWorld& w, int n = 20, float extent = 400.0f) {
    std::vector<Vector3> v;
    std::vector<int> t;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            v.push_back({-extent / 2 + extent * x / n, 0, -extent / 2 + extent * z / n});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            t.insert(t.end(), {a, c, b, b, c, d});
        }
    auto c = std::make_unique<Collider>(w);
    EXPECT_TRUE(c->setMesh(v, t).ok);
    return c;
}

// A flat terrain whose surface is at y = 0, covering ±extent/2.
inline std::unique_ptr<TerrainCollider> groundTerrain(PhysicsWorld& w, float extent = 400.0f) {
    auto t = std::make_unique<TerrainCollider>(w);
    std::vector<float> h(33 * 33, 0.5f);
    EXPECT_TRUE(t->setHeights(33, 33, h, {extent, 20, extent}).ok);
    t->setWorldPose({-extent / 2, -10, -extent / 2}, Quaternion::identity());
    return t;
}

struct Vehicle {
    std::unique_ptr<Body> body;
    std::unique_ptr<Collider> chassis;
    std::vector<std::unique_ptr<WheelCollider>> wheels;  // right front, left front, right rear, left rear

    void setMotor(float t) {
        for (auto& w : wheels) w->settings().motorTorque = t;
    }
    void setBrake(float t) {
        for (auto& w : wheels) w->settings().brakeTorque = t;
    }
    void setSteer(float deg) {
        wheels[0]->settings().steerAngle = deg;
        wheels[1]->settings().steerAngle = deg;
    }
};

struct VehicleLayout {
    float mass = 2000.0f;
    float halfTrack = 1.0f;
    float frontZ = 2.2f;
    float rearZ = -2.2f;
    Vector3 com{0, 0.1f, 0};
};

// Wheel tops at the body's local y = 0 with the game's start settings: spring 45000, damper 2500,
// target 0.5, travel 0.25, wheel mass 150, damping rate 0.75, radius 0.5.
inline Vehicle makeVehicle(PhysicsWorld& w, const Vector3& pos, const VehicleLayout& layout = {}) {
    Vehicle v;
    v.body = std::make_unique<Body>(w);
    v.chassis = std::make_unique<Collider>(w);
    v.chassis->setBox({2.0f, 0.5f, layout.frontZ - layout.rearZ + 1.0f});
    v.chassis->setLocalPose({0, 0.6f, (layout.frontZ + layout.rearZ) / 2}, Quaternion::identity());
    v.chassis->attachTo(v.body.get());
    v.chassis->tag = "Player";
    v.body->setMass(layout.mass);
    v.body->setCenterOfMass(layout.com);
    v.body->angularDrag = 0.05f;
    v.body->maxAngularVelocity = 14.0f;
    v.body->maxDepenetrationVelocity = 8.0f;
    const Vector3 corners[4] = {{layout.halfTrack, 0, layout.frontZ},
                                {-layout.halfTrack, 0, layout.frontZ},
                                {layout.halfTrack, 0, layout.rearZ},
                                {-layout.halfTrack, 0, layout.rearZ}};
    for (const Vector3& c : corners) {
        auto wheel = std::make_unique<WheelCollider>(w);
        wheel->attachTo(v.body.get());
        wheel->setLocalPose(c, Quaternion::identity());
        wheel->settings().mass = 150;
        wheel->settings().radius = 0.5f;
        wheel->settings().wheelDampingRate = 0.75f;
        wheel->settings().suspensionDistance = 0.25f;
        wheel->settings().suspensionSpring = {45000, 2500, 0.5f};
        wheel->settings().forwardFriction = {1.0f, 1.5f, 1.5f, 1.0f, 1.5f};
        wheel->settings().sidewaysFriction = {0.2f, 1.0f, 0.5f, 0.75f, 0.8f};
        v.wheels.push_back(std::move(wheel));
    }
    v.wheels.front()->configureVehicleSubsteps(1000, 30, 30);
    v.body->setPose(pos, Quaternion::identity());
    return v;
}

}  // namespace physics_test

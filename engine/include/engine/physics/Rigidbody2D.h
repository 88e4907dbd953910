// A flat body in the 2D physics world (Box2D), on an object moved in its own x-y plane: an on-screen
// prize wheel turned by a torque and slowed by its angular drag. The physics system steps the 2D world
// with the 3D one and writes the body's position (x, y) and rotation (about z) back to the local
// transform. Angles are degrees and angular speeds degrees per second.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace sim {
class RigidBody2D;
}

class Rigidbody2D : public Component {
    RV_COMPONENT(Rigidbody2D)
  public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    float mass = 1.0f;          // kg
    float inertia = 1.0f;       // kg·m² about the centre
    float drag = 0.0f;          // 1/s
    float angularDrag = 0.05f;  // 1/s
    float gravityScale = 0.0f;
    int constraints = 0;  // 1 freezes x, 2 freezes y, 4 freezes the rotation

    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    float rotation() const;
    // Turns the body and its object to this angle about z.
    void setRotation(float degrees);
    // Over one physics step (a torque in N·m), or at once as an angular impulse.
    void AddTorque(float torque, bool impulse = false);
    void AddForce(const Vector2& force, bool impulse = false);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The physics system's calls, once per step around the 2D world's step.
    void pushSettings();
    void writeToTransform();

  private:
    std::unique_ptr<sim::RigidBody2D> body_;
};

RV_DESCRIBE(Rigidbody2D) {
    RV_BASE(Component);
    RV_FIELD(mass);
    RV_FIELD(inertia);
    RV_FIELD(drag);
    RV_FIELD(angularDrag);
    RV_FIELD(gravityScale);
    RV_FIELD(constraints);
    b.property(
        "angularVelocity", [](const Rigidbody2D& r) { return r.angularVelocity(); },
        [](Rigidbody2D& r, float v) { r.setAngularVelocity(v); });
    b.property(
        "rotation", [](const Rigidbody2D& r) { return r.rotation(); },
        [](Rigidbody2D& r, float v) { r.setRotation(v); });
}

}  // namespace engine

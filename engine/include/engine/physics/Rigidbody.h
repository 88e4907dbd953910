// A rigid body on an object: its colliders (on the object and on children without a body of their own)
// form one compound shape; the physics step writes the body's pose back to the object's transform, and
// a transform moved by a script teleports the body (velocities kept).
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsReflection.h"
#include "engine/physics/sim/PhysicsTypes.h"

namespace engine {

namespace sim {
class Body;
}
using sim::CollisionDetectionMode;
using sim::ForceMode;
using sim::RigidbodyConstraints;
using sim::RigidbodyInterpolation;
using enum sim::RigidbodyConstraints;

// The settings are plain public fields that the physics system pushes into the simulation body
// each step, while velocity, pose and forces go through methods because that state belongs to the
// body and not to the component.
class Rigidbody : public Component, public sim::BodyOwner {
    RV_COMPONENT(Rigidbody)
  public:
    Rigidbody();
    // Defined out of line because sim::Body is only forward-declared here: destroying the
    // unique_ptr needs the complete type, so an inline default would not compile in files that
    // include just this header.
    ~Rigidbody() override;

    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7.0f;
    // Large enough to act as no cap, while still a finite float.
    float maxDepenetrationVelocity = 1e32f;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    // An int and not the enum type, so that flags can be combined with a bitwise or. The `using
    // enum` above lets callers in this namespace name the flags without a prefix.
    int constraints = 0;  // RigidbodyConstraints flags

    Vector3 centerOfMass() const;
    // The centre is given in the object's own space, whereas worldCenterOfMass() answers in world
    // space, so don't feed the result of one into the other.
    void setCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& w);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(const Vector3& f, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& f, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& t, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& t, ForceMode mode = ForceMode::Force);
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Borrowed pointer: the component keeps ownership through body_, so callers must not delete it
    // or keep it beyond the component's life.
    sim::Body* simBody() const { return body_.get(); }
    // Used by the physics system around each step.
    void pushSettings();
    void syncFromTransform();
    void writeToTransform();

  private:
    std::unique_ptr<sim::Body> body_;
    // The pose last written to the transform, kept so that a move made by a script can be told
    // apart from the physics step's own write. Without it, the write-back would itself look like a
    // move and teleport the body.
    Vector3 writtenPosition_;
    Quaternion writtenRotation_;
    // False until a pose has been written; until then the two members above hold no pose worth
    // comparing with.
    bool hasWritten_ = false;
};

RV_DESCRIBE(Rigidbody) {
    RV_BASE(Component);
    RV_FIELD(mass);
    RV_FIELD(useGravity);
    RV_FIELD(isKinematic);
    RV_FIELD(drag);
    RV_FIELD(angularDrag);
    RV_FIELD(maxAngularVelocity);
    RV_FIELD(maxDepenetrationVelocity);
    RV_FIELD(interpolation);
    RV_FIELD(collisionDetectionMode);
    RV_FIELD(constraints);
    // These are properties and not fields because the class has no such members: reads and writes
    // have to pass through the accessor pairs.
    b.property(
        "centerOfMass", [](const Rigidbody& r) { return r.centerOfMass(); },
        [](Rigidbody& r, const Vector3& v) { r.setCenterOfMass(v); });
    b.property(
        "velocity", [](const Rigidbody& r) { return r.velocity(); },
        [](Rigidbody& r, const Vector3& v) { r.setVelocity(v); });
    b.property(
        "angularVelocity", [](const Rigidbody& r) { return r.angularVelocity(); },
        [](Rigidbody& r, const Vector3& v) { r.setAngularVelocity(v); });
    // Derived and read-only: the setter discards its argument. With a velocity of (3, 0, 4) it
    // reads 5, and writing 9 leaves the velocity as it was.
    b.property(
        "speed", [](const Rigidbody& r) { return r.velocity().magnitude(); }, [](Rigidbody&, float) {});
    RV_OP(WakeUp);
    RV_OP(Sleep);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::Rigidbody)

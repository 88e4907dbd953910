// A simulated rigid body over Bullet with the engine's semantics: the pose is the owning object's
// (the centre of mass is a local offset), drag scales velocity by max(0, 1 − d·dt) each step,
// angular speed is capped, depenetration speed is capped, freeze flags lock world axes, and a
// kinematic body moved with movePosition/moveRotation carries what rests on it.
//
// A component owns one Body; colliders and wheels attach to it. The body must not outlive its
// world's lifetime in a useful way: when the world goes first, the body becomes inert.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/sim/PhysicsTypes.h"
#include "engine/physics/sim/PhysicsWorld.h"

class btRigidBody;
class btCompoundShape;

namespace engine::sim {

class RodoviaDynamicsWorld;
struct LayerFilter;
class Collider;
class WheelCollider;
class ConfigurableJoint;

class Body {
  public:
    explicit Body(PhysicsWorld& world);
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    // Pose of the owning object. Setting it teleports: velocities are kept, nothing is swept.
    Vector3 position() const;
    Quaternion rotation() const;
    void setPosition(const Vector3& p);
    void setRotation(const Quaternion& q);
    void setPose(const Vector3& p, const Quaternion& q);
    // Kinematic bodies reach the target over the next step with the matching velocity, so bodies and
    // wheels resting on them ride along. A jump faster than kMaxCarrySpeed is taken as a teleport.
    // On a dynamic body these teleport.
    void movePosition(const Vector3& p);
    void moveRotation(const Quaternion& q);
    static constexpr float kMaxCarrySpeed = 100.0f;  // m/s

    // Pose to draw, `alpha` (0…1) of the way from the last step to the next one.
    void renderPose(float alpha, Vector3& p, Quaternion& q) const;

    float mass() const { return mass_; }
    void setMass(float kg);
    // Centre of mass in the object's local frame; computed from the colliders until set.
    Vector3 centerOfMass() const { return com_; }
    void setCenterOfMass(const Vector3& local);
    void resetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    Vector3 inertiaTensor() const;

    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return kinematic_; }
    void setIsKinematic(bool on);
    float drag = 0.0f;                       // 1/s
    float angularDrag = 0.05f;               // 1/s
    float maxAngularVelocity = 7.0f;         // rad/s
    float maxDepenetrationVelocity = 1e32f;  // m/s
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetectionMode() const { return ccdMode_; }
    void setCollisionDetectionMode(CollisionDetectionMode mode);
    std::uint32_t constraints() const { return constraints_; }
    void setConstraints(std::uint32_t flags);

    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // rad/s, world axes
    void setAngularVelocity(const Vector3& w);
    Vector3 getPointVelocity(const Vector3& worldPoint) const;

    void addForce(const Vector3& f, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vector3& f, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const Vector3& t, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vector3& t, ForceMode mode = ForceMode::Force);

    // A body at rest for a while falls asleep: it is not simulated, its wheels keep their contacts and
    // skip their work, until a force, a contact with a moving body, a joint, a change of its wheels'
    // settings or of what they stand on wakes it.
    bool isSleeping() const;
    void sleep();
    void wakeUp();
    // Whether forces and torques added wake the body and start its sleep timer again (they do unless
    // told otherwise). A vehicle standing still clears it while it applies its own steady aids: they
    // act as before while the body is awake, leave it free to fall asleep, and are lost while it sleeps.
    bool forcesWake = true;
    // On a sleeping body: whether its wheels' settings or what they stand on changed since they last
    // stepped, so that the next step wakes it.
    bool wheelsDisturbed();

    // A switched-off body leaves the simulation; its contacts and trigger overlaps end.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Layer of the body's solid colliders for the layer collision matrix (queries use each collider's own).
    int layer() const { return layer_; }
    void setLayer(int layer);

    // Wheel sub-stepping of this body's wheel colliders: below `speedThreshold` (m/s) each physics step
    // integrates the wheels in `stepsBelowThreshold` parts, above it in `stepsAboveThreshold`.
    void configureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);
    int wheelSubsteps() const;

    const std::vector<Collider*>& colliders() const { return colliders_; }
    const std::vector<WheelCollider*>& wheels() const { return wheels_; }
    PhysicsWorld* world() const { return world_; }

    BodyOwner* owner = nullptr;
    std::uint64_t ownerId = 0;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    friend class RodoviaDynamicsWorld;
    friend struct LayerFilter;
    friend class Collider;
    friend class WheelCollider;
    friend class ConfigurableJoint;

    void attachCollider(Collider* c);
    void detachCollider(Collider* c);
    void attachWheel(WheelCollider* w);
    void detachWheel(WheelCollider* w);
    void markShapeDirty() { shapeDirty_ = true; }
    void rebuildShape();
    void updateMassProperties();
    void applyFlags();
    void applyCcd();
    void addToWorld();
    void removeFromWorld();
    void detachFromWorld();  // the world is going away
    Collider* colliderForChild(int childIndex) const;
    void beforeStep(float dt);
    void afterStep();
    void applyDragAndLimits(float dt);
    Vector3 bodyToObjectOffset() const;

    PhysicsWorld* world_;
    btRigidBody* body_ = nullptr;
    btCompoundShape* compound_ = nullptr;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> childColliders_;  // compound child index → collider
    std::vector<WheelCollider*> wheels_;
    float mass_ = 1.0f;
    Vector3 com_;
    bool comExplicit_ = false;
    Vector3 inertia_{1, 1, 1};
    Vector3 unitInertia_{1.0f / 6, 1.0f / 6, 1.0f / 6};  // per kilogram
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool enabled_ = true;
    bool inWorld_ = false;
    bool shapeDirty_ = true;
    int layer_ = 0;
    CollisionDetectionMode ccdMode_ = CollisionDetectionMode::Discrete;
    std::uint32_t constraints_ = 0;
    // Kinematic move target for the next step.
    bool hasMoveTarget_ = false;
    Vector3 movePos_;
    Quaternion moveRot_;
    // Last two stepped poses for drawing.
    Vector3 prevPos_, currPos_;
    Quaternion prevRot_, currRot_;
    Vector3 preStepVelocity_;
    // Wheel sub-stepping.
    float substepThreshold_ = 5.0f;
    int stepsBelow_ = 1;
    int stepsAbove_ = 1;
    std::uint64_t serial_ = 0;
    // How many wheels stepped on the body's last step with wheels; a sleeping body wakes when it changes.
    std::size_t steppedWheels_ = 0;
};

}  // namespace engine::sim

// A six-axis joint between a body and a connected body (or the world when none is set): per-axis
// linear and angular motion (free, limited, locked), per-axis linear position drives with spring,
// damper and maximum force, a connected mass scale, collision between the two bodies on or off and a
// break force. Settings can change at any time; the joint is rebuilt before the next step.
//
// The anchor is in the owning body's object frame, the connected anchor in the connected body's.
// Axes follow the owning body's frame (x right, y up, z forward).
#pragma once

#include <limits>

#include "engine/core/Math.h"
#include "engine/physics/sim/PhysicsWorld.h"

class btGeneric6DofSpring2Constraint;
struct btJointFeedback;

namespace engine::sim {

class RodoviaDynamicsWorld;
struct LayerFilter;
class Body;

enum class ConfigurableJointMotion { Locked, Limited, Free };

enum class RotationDriveMode { XYAndZ, Slerp };

struct JointDrive {
    float positionSpring = 0;           // N/m
    float positionDamper = 0;           // N·s/m
    float maximumForce = 3.402823e38f;  // N
};

struct SoftJointLimit {
    float limit = 0;  // metres for linear, degrees for angular
};

// What a joint is set to; the joint is rebuilt before the next step when these change.
struct JointSettings {
    Vector3 anchor;
    Vector3 connectedAnchor;
    bool autoConfigureConnectedAnchor = false;  // when set, the connected anchor is taken on connecting
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimit linearLimit;
    SoftJointLimit lowAngularXLimit, highAngularXLimit, angularYLimit, angularZLimit;
    JointDrive xDrive, yDrive, zDrive;
    RotationDriveMode rotationDriveMode = RotationDriveMode::XYAndZ;
    // Scales of each side's inverse mass as the drives see it (5 on the connected side: it follows 5×
    // as readily and pulls back 1/5 as hard).
    float connectedMassScale = 1.0f;
    float massScale = 1.0f;
    bool enableCollision = false;
    float breakForce = std::numeric_limits<float>::infinity();
};

class ConfigurableJoint {
  public:
    // The joint reads `settings` when given (its owner keeps them and outlives the joint), else its own.
    ConfigurableJoint(PhysicsWorld& world, Body& body, JointSettings* settings = nullptr);
    ~ConfigurableJoint();
    ConfigurableJoint(const ConfigurableJoint&) = delete;
    ConfigurableJoint& operator=(const ConfigurableJoint&) = delete;

    Body* body() const { return body_; }
    Body* connectedBody() const { return connected_; }
    void setConnectedBody(Body* other);

    JointSettings& settings() { return *settings_; }
    const JointSettings& settings() const { return *settings_; }
    bool enabled = true;

    // Set once the joint broke; a broken joint no longer acts.
    bool broken() const { return broken_; }
    // Force the joint transmitted in the last step (constraint and drives), N.
    Vector3 currentForce() const { return currentForce_; }
    // Call after changing settings; connecting and the first step do it too.
    void markDirty() { dirty_ = true; }

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    friend class RodoviaDynamicsWorld;
    friend struct LayerFilter;
    friend class Body;

    void rebuild();
    void destroyConstraint();
    void applyDrives(float dt);
    void checkBreak(float dt);
    void bodyGone(Body* b);
    void detachFromWorld();
    bool needsRebuild() const;

    PhysicsWorld* world_;
    JointSettings own_;
    JointSettings* settings_;
    Body* body_;
    Body* connected_ = nullptr;
    btGeneric6DofSpring2Constraint* constraint_ = nullptr;
    btJointFeedback* feedback_ = nullptr;
    bool lostConnected_ = false;  // the connected body was destroyed: the joint rests until reconnected
    bool dirty_ = true;
    bool broken_ = false;
    bool builtCollision_ = false;
    Vector3 currentForce_;
    // Snapshot of the settings the constraint was built with.
    struct Built {
        Vector3 anchor, connectedAnchor;
        ConfigurableJointMotion m[6];
        float linearLimit, ax0, ax1, ay, az;
        Vector3 comA, comB;
        bool enabled, collision;
        Body* connected;
        bool operator==(const Built&) const = default;
    } built_{};
    Built snapshot() const;
};

}  // namespace engine::sim

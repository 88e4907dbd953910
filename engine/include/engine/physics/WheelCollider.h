// The wheel collider component: the suspension, tyre and spinning-wheel model of the physics layer on
// the nearest Rigidbody above it. Its settings are the physics wheel's own record, kept here as plain
// fields that vehicle code writes every step and the physics wheel reads as it steps.
#pragma once

#include <array>

#include "engine/physics/Collider.h"
#include "engine/physics/sim/WheelCollider.h"

namespace engine {

using sim::JointSpring;
using sim::WheelFrictionCurve;
using WheelHit = sim::BasicWheelHit<Collider>;

class WheelCollider : public Collider, public sim::WheelSettings {
    RV_COMPONENT(WheelCollider)
  public:
    float rpm() const;
    bool isGrounded() const;
    float sprungMass() const;
    bool GetGroundHit(WheelHit& hit) const;
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void pushToSim() override;
    sim::WheelCollider* simWheel() const { return wheel_.get(); }

  protected:
    void applyShape() override {}

  private:
    // Everything the visible wheel's pose is worked out from; the same values give the same pose.
    using PoseInputs = std::array<float, 25>;
    PoseInputs poseInputs() const;

    std::unique_ptr<sim::WheelCollider> wheel_;
    // The last pose handed out and what it was worked out from: parked wheels ask for it every frame.
    mutable PoseInputs poseInputs_{};
    mutable Vector3 posePosition_;
    mutable Quaternion poseRotation_;
    mutable bool poseKnown_ = false;
    float pendingThreshold_ = -1;
    int pendingBelow_ = 1, pendingAbove_ = 1;
};

RV_DESCRIBE(WheelCollider) {
    RV_BASE(Collider);
    RV_FIELD(mass);
    RV_FIELD(radius);
    RV_FIELD(wheelDampingRate);
    RV_FIELD(suspensionDistance);
    RV_FIELD(forceAppPointDistance);
    RV_FIELD(center);
    RV_FIELD(suspensionSpring);
    RV_FIELD(forwardFriction);
    RV_FIELD(sidewaysFriction);
    RV_FIELD(motorTorque);
    RV_FIELD(brakeTorque);
    RV_FIELD(steerAngle);
    b.property(
        "rpm", [](const WheelCollider& w) { return w.rpm(); }, [](WheelCollider&, float) {});
    b.property(
        "isGrounded", [](const WheelCollider& w) { return w.isGrounded(); }, [](WheelCollider&, bool) {});
    b.property(
        "sprungMass", [](const WheelCollider& w) { return w.sprungMass(); }, [](WheelCollider&, float) {});
}

}  // namespace engine

RV_EXTERN_TYPE(engine::WheelCollider)

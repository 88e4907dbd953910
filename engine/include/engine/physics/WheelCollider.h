// The wheel collider component: the suspension, tyre and spinning-wheel model of the physics layer on
// the nearest Rigidbody above it. Its settings are plain fields that vehicle code writes every step.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/sim/WheelCollider.h"

namespace engine {

using sim::JointSpring;
using sim::WheelFrictionCurve;

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0;
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

class WheelCollider : public Collider {
    RV_COMPONENT(WheelCollider)
  public:
    float mass = 20.0f;
    float radius = 0.5f;
    float wheelDampingRate = 0.25f;
    float suspensionDistance = 0.3f;
    float forceAppPointDistance = 0.0f;
    Vector3 center;
    JointSpring suspensionSpring{35000.0f, 4500.0f, 0.5f};
    WheelFrictionCurve forwardFriction = WheelFrictionCurve::DefaultForward();
    WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::DefaultSideways();
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;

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
    std::unique_ptr<sim::WheelCollider> wheel_;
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

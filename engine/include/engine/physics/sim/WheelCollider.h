// The vehicle wheel: a suspension ray from the wheel's top along its down axis over
// suspensionDistance + radius, a spring-damper that carries the wheel's sprung mass (so a body rests
// exactly at the target position), slip-based tyre forces from two friction curves limited by a
// friction ellipse, and a spinning wheel integrated in sub-steps under motor torque, brake torque
// (which stops the spin but never reverses it), tyre reaction and damping. Past full compression the
// tyre is solid: a bump stop pushes it out of any surface it is pressed into, at any roll, so a hard
// landing or a rolled body cannot sink its wheels through the ground. A surface met at more than 60°
// to the wheel's axis (a body on its side) carries it on no tread: no spring, no tyre forces.
//
// Units: radius, suspensionDistance and forceAppPointDistance in metres; mass in kg; torques in N·m;
// steerAngle in degrees (positive turns right); rpm in revolutions per minute. The wheel's local pose
// is its object's pose in the body's object frame; `center` is added on top.
//
// The wheels of a sleeping body keep their contacts and skip their steps; a change of their settings
// (motor, brake released, steering, suspension, tyres) or of the ground under them wakes the body.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/sim/PhysicsWorld.h"
#include "engine/physics/sim/WheelFrictionCurve.h"

namespace engine::sim {

class RodoviaDynamicsWorld;
struct LayerFilter;
class Body;
class Collider;

struct JointSpring {
    float spring = 0;          // N/m
    float damper = 0;          // N·s/m
    float targetPosition = 0;  // 0 = fully extended … 1 = fully compressed
    bool operator==(const JointSpring&) const = default;
};

// Where a grounded wheel touches, naming the collider of whichever layer reads it: the physics layer's
// own here, the engine's components in the wheel component's ground hit.
template <class C>
struct BasicWheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0;         // suspension force, N
    float forwardSlip = 0;   // (ω·r − v_forward) ÷ max(|v_forward|, floor); > 0 spinning, < 0 skidding
    float sidewaysSlip = 0;  // v_sideways ÷ max(|v_forward|, floor); > 0 sliding to the right
    C* collider = nullptr;

    // The same hit, naming the other layer's collider.
    template <class D>
    BasicWheelHit<D> withCollider(D* c) const {
        return {point, normal, forwardDir, sidewaysDir, force, forwardSlip, sidewaysSlip, c};
    }
};
using WheelHit = BasicWheelHit<Collider>;

// What a wheel is set to. Vehicle code writes these between steps; the wheel reads them as it steps.
struct WheelSettings {
    float mass = 20.0f;
    float radius = 0.5f;
    float wheelDampingRate = 0.25f;  // N·m per rad/s
    float suspensionDistance = 0.3f;
    float forceAppPointDistance = 0.0f;  // up from the wheel's base along the suspension
    Vector3 center;
    JointSpring suspensionSpring{35000.0f, 4500.0f, 0.5f};
    WheelFrictionCurve forwardFriction = WheelFrictionCurve::DefaultForward();
    WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::DefaultSideways();
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;
    bool operator==(const WheelSettings&) const = default;
};

class WheelCollider {
  public:
    // The wheel reads `settings` when given (its owner keeps them and outlives the wheel), else its own.
    explicit WheelCollider(PhysicsWorld& world, WheelSettings* settings = nullptr);
    ~WheelCollider();
    WheelCollider(const WheelCollider&) = delete;
    WheelCollider& operator=(const WheelCollider&) = delete;

    void attachTo(Body* body);
    Body* attachedRigidbody() const { return body_; }
    void setLocalPose(const Vector3& p, const Quaternion& q);
    Vector3 localPosition() const { return localPos_; }
    Quaternion localRotation() const { return localRot_; }

    WheelSettings& settings() { return *settings_; }
    const WheelSettings& settings() const { return *settings_; }
    bool enabled = true;
    int layer = 0;  // picks the row of the layer collision matrix the suspension ray uses
    std::uint64_t ownerId = 0;

    float rpm() const;
    bool isGrounded() const { return grounded_; }
    // Share of the body's mass this wheel carries (recomputed every step).
    float sprungMass() const { return sprungMass_; }
    bool getGroundHit(WheelHit& hit) const;
    // Centre and rotation (steer, then spin) of the visible wheel.
    void getWorldPose(Vector3& pos, Quaternion& rot) const;
    // Sets the sub-stepping of every wheel on the attached body.
    void configureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);

    // Velocity floor of the slip denominators: below it slip is the plain speed difference.
    static constexpr float kSlipSpeedFloor = 0.1f;  // m/s

    float angularVelocity() const { return omega_; }  // rad/s
    void setAngularVelocity(float w) { omega_ = w; }
    float compression() const { return compression_; }  // metres from full extension
    float spinAngle() const { return spinAngle_; }      // degrees

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    friend class RodoviaDynamicsWorld;
    friend struct LayerFilter;
    friend class Body;

    // One physics step in three parts: suspension and contact, the body's grip solve over all its
    // grounded wheels (sideways, and lengthways for wheels their brakes hold), then spin and tyre forces.
    void prepare(float dt, int substeps, float gravity);
    static void solveGrip(Body& body, const std::vector<WheelCollider*>& wheels, float dt);
    void integrate(float dt, int substeps);
    void spinAirborne(float dt, int substeps);
    void probeStop(Body& body, float r);
    // Whether anything would move this wheel of a sleeping body: a setting changed since its last step
    // (a stronger brake excepted) or what it stands on moves.
    bool disturbedAtRest();
    // What it stands on changed or went away; `gone`: forget it too.
    void groundChanged(const Collider* c, const Body* b, bool gone);
    void detachFromWorld();
    float inertia() const;

    PhysicsWorld* world_;
    WheelSettings own_;
    WheelSettings* settings_;
    Body* body_ = nullptr;
    Vector3 localPos_;
    Quaternion localRot_;
    bool grounded_ = false;
    WheelHit hit_;
    float sprungMass_ = 0.0f;
    float omega_ = 0.0f;
    float spinAngle_ = 0.0f;  // degrees
    float compression_ = 0.0f;
    // Scratch of the current step.
    Vector3 up_, top_;
    float distance_ = 0.0f;
    Body* groundBody_ = nullptr;
    Vector3 groundVelocity_;
    float vForward_ = 0.0f, vSideways_ = 0.0f;
    float lateralLimit_ = 0.0f;  // |curve force| the grip solve may use sideways, N
    float lateralForce_ = 0.0f;
    // The bump stop: how far the fully compressed tyre is pressed in (m), where, into what, and its
    // push (N).
    bool stopping_ = false;
    float stopDepth_ = 0.0f;  // < 0: the gap to the surface
    Vector3 stopPoint_, stopNormal_, stopGroundVelocity_;
    Body* stopGroundBody_ = nullptr;
    float stopForce_ = 0.0f;
    Vector3 stopGripForce_;
    // A wheel its brake holds still: the grip solve finds its lengthways force too.
    bool held_ = false;
    float holdLimit_ = 0.0f;       // N
    float holdBrakeLimit_ = 0.0f;  // what the brake itself withstands at the contact, N
    float holdForce_ = 0.0f;
    // The settings as of the wheel's last step (a sleeping body's wheels skip their steps).
    WheelSettings stepped_;
    bool hasStepped_ = false;
};

}  // namespace engine::sim

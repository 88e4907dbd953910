// RodoVehicleController: stability aids.
#include "game/vehicle/RodoVehicleController.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/VehicleLaws.h"

namespace game {

using engine::Vector3;
namespace Mathf = engine::Mathf;

// Acts as an anti-roll bar: each axle compares the travel of its two wheels and turns the
// difference into opposite forces on the body, scaled by vehicle mass.
void RodoVehicleController::StabilizeVehicleRollForces() {
    if (_vehiclePhysicStabilizers.antiRollForce <= 0.05f) return;
    const float M = static_cast<float>(_vehicleSettings.vehicleMass);
    const auto travel = [](engine::WheelCollider* wc, bool& grounded) {
        engine::WheelHit hit;
        grounded = wc->GetGroundHit(hit);
        // A wheel in the air, or one with no suspension distance to divide by, counts as fully
        // extended.
        if (!grounded || wc->suspensionDistance <= 0) return 1.0f;
        const Vector3 local = wc->transform().InverseTransformPoint(hit.point);
        // 0 is full compression and 1 full droop: with radius 0.4 and distance 0.2, a contact 0.5
        // below the wheel's origin gives 0.5.
        return (-local.y - wc->radius) / wc->suspensionDistance;
    };
    const auto pair = [&](WheelClass& left, WheelClass& right) {
        bool gl = false, gr = false;
        const float xl = travel(left.wheelCollider, gl);
        const float xr = travel(right.wheelCollider, gr);
        // With a positive inclination factor, left at 1 and right at 0.5 make h positive: the
        // extended left side is pushed down, the right side up.
        const float h = inclinationFactorForcesDown * (xl - xr) * _vehiclePhysicStabilizers.antiRollForce * M;
        engine::Transform& lt = left.wheelCollider->transform();
        engine::Transform& rt = right.wheelCollider->transform();
        if (gl) rodo_Rigidbody->AddForceAtPosition(lt.up() * -h, lt.position());
        if (gr) rodo_Rigidbody->AddForceAtPosition(rt.up() * h, rt.position());
    };
    pair(_wheels.leftRearWheel, _wheels.rightRearWheel);
    pair(_wheels.leftFrontWheel, _wheels.rightFrontWheel);
}

void RodoVehicleController::StabilizeVehicleRotation() {
    if (_vehiclePhysicStabilizers.stabilizeSlippage <= 0.1f) return;
    for (engine::WheelCollider* wc : wheelColliderList) {
        engine::WheelHit hit;
        // One wheel without ground contact ends the method before previousRotation is updated, so
        // the stored heading stays that of the last fully grounded step.
        if (!wc->GetGroundHit(hit) || hit.normal == Vector3{}) return;
    }
    const float y = transform().eulerAngles().y;
    // Yaw wraps at 360, so going from 359 to 1 reads as a change of 358 and is skipped for that
    // step, as is a large turn made in the air.
    if (std::fabs(previousRotation - y) < 10.0f) {
        const float turn = (y - previousRotation) * _vehiclePhysicStabilizers.stabilizeSlippage;
        rodo_Rigidbody->setVelocity(engine::Quaternion::AngleAxis(turn, Vector3::up()) *
                                    rodo_Rigidbody->velocity());
    }
    previousRotation = y;
}

void RodoVehicleController::StabilizeAngularRotation() {
    const float k = _vehiclePhysicStabilizers.stabilizeAngularVelocity;
    if (k <= 0.1f || std::fabs(volantDir_horizontalInput) >= 0.9f) return;
    const Vector3 w = rodo_Rigidbody->angularVelocity();
    // Fades only the y part of the spin: with a step of 0.02 and k = 5, a tenth of it goes each
    // step.
    rodo_Rigidbody->setAngularVelocity(Vector3::Lerp(w, Vector3{w.x, 0, w.z}, fixedDeltaTime * k));
}

void RodoVehicleController::StabilizeAirRotation() {
    const float air = _vehiclePhysicStabilizers.airRotation;
    if (_vehicleState != ControlState::isPlayer || air <= 0.02f || colliding || groundedWheels != 0) return;
    const float M = static_cast<float>(_vehicleSettings.vehicleMass);
    engine::Transform& self = transform();
    const Vector3 c = Vector3::Cross(self.up(), Vector3::up());
    // The cross product is zero when upright and gives the axis that rights a tilted body;
    // subtracting the angular velocity damps the swing.
    rodo_Rigidbody->AddTorque((c * air * 5.0f - rodo_Rigidbody->angularVelocity()) * M * 0.02f,
                              engine::ForceMode::Impulse);
    if (std::fabs(volantDir_horizontalInput) > 0.1f)
        rodo_Rigidbody->AddTorque(self.forward() * -volantDir_horizontalInput * M * air * 1.5f);
    if (std::fabs(verticalInput) > 0.1f)
        rodo_Rigidbody->AddTorque(self.right() * verticalInput * M * air * 1.1f);
}

void RodoVehicleController::speedDependentDrag() {
    const float maxDrag = _vehiclePhysicStabilizers.rigidbodyMaxDrag;
    if (maxDrag <= 0.01f) return;
    const float top = static_cast<float>(std::max(_vehicleTorque.maxVelocityKMh, 1));
    // Half of top speed gives 0.1 and top speed 0.2, unless maxDrag is lower.
    rodo_Rigidbody->drag = Mathf::Clamp(KMh / top * 0.2f, 0.001f, maxDrag);
}

void RodoVehicleController::extraGravityAndDownForce() {
    const float M = static_cast<float>(_vehicleSettings.vehicleMass);
    if (_vehiclePhysicStabilizers.extraGravity > 0)
        rodo_Rigidbody->AddForce(Vector3::down() * _vehiclePhysicStabilizers.extraGravity * M);
    const float target = groundedWheels > 0
                             ? inclinationFactorForcesDown * _vehiclePhysicStabilizers.vehicleDownForce * M
                             : 0.0f;
    // Eases towards the target, by 5% of the gap at a step of 0.02, so down force fades in and out
    // on landing and take-off instead of jumping.
    downForceUpdate = Mathf::Lerp(downForceUpdate, target, fixedDeltaTime * 2.5f);
    rodo_Rigidbody->AddForce(-transform().up() * downForceUpdate);
}

void RodoVehicleController::coastingResistance() {
    if (_vehiclePhysicStabilizers.airDrag <= 0.05f || KMh <= 0.1f) {
        reverseForceTimer = 0;
        return;
    }
    if (verticalInput != 0)
        reverseForceTimer = 0;
    else if (reverseForceTimer < 3.1f)
        reverseForceTimer += fixedDeltaTime;
    // Resistance starts only after more than two seconds without pedal input; any input restarts
    // the count.
    if (KMh > 2 && reverseForceTimer > 2) {
        const float M = static_cast<float>(_vehicleSettings.vehicleMass);
        // The clamped wheel speed supplies the direction, so rolling backwards flips the force,
        // and it shrinks to nothing as the wheels stop.
        rodo_Rigidbody->AddForce(-transform().forward() * M * _vehiclePhysicStabilizers.airDrag *
                                 Mathf::Clamp(mediumRPM, -1.0f, 1.0f));
    }
}

}  // namespace game

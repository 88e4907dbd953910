// RodoVehicleController: brakes, steering, suspension height and wheel meshes.
#include "game/vehicle/RodoVehicleController.h"

#include <cmath>
#include <cstring>

#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/VehicleLaws.h"

namespace game {

using engine::Vector3;
namespace Mathf = engine::Mathf;

namespace {

// Bit for bit, so a pose that only changed the sign of a zero still counts as a change.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Every state other than AI or player, isNull included, becomes Nobody, so the laws need no case
// of their own for an undriven vehicle.
laws::Driver driverOf(RodoVehicleController::ControlState s) {
    switch (s) {
        case RodoVehicleController::ControlState::isAI:
            return laws::Driver::AI;
        case RodoVehicleController::ControlState::isPlayer:
            return laws::Driver::Player;
        default:
            return laws::Driver::Nobody;
    }
}

}  // namespace

// Computes the hand and foot brake sums once for the whole vehicle and then gives the same two
// sums to each wheel. The isBraking it stores is read by antiLockForce and VehicleTorque, which
// see the previous result if they run before it.
void RodoVehicleController::Brakes() {
    laws::BrakeInput in;
    in.driver = driverOf(_vehicleState);
    in.automaticGears = automaticGears;
    in.handBrakeTrue = handBrakeTrue;
    in.gear = currentGear;
    in.verticalInput = verticalInput;
    in.analogPedal = analogPedal;
    in.mediumRPM = mediumRPM;
    in.KMh = KMh;
    // One main wheel in the air is enough to make this false; extra wheels have no say.
    in.allMainWheelsGrounded =
        wheelFDIsGrounded && wheelFEIsGrounded && wheelTDIsGrounded && wheelTEIsGrounded;
    in.vehicleMass = static_cast<float>(_vehicleSettings.vehicleMass);
    const laws::BrakeSums s = laws::brakeSums(_brakes, in);
    brakingAuto = s.brakingAuto;
    isBraking = s.isBraking;
    forEachWheel([&](WheelClass& w) {
        if (w.wheelCollider)
            ApplyBrakeInWheels(w.wheelCollider, w.wheelHandBrake, s.sumHandBrake, s.sumFootBrake);
    });
}

// The law receives the torque already on the collider along with the new sums, so the result can
// depend on the previous call and not on the pedals alone. The vehicle-wide sums become specific
// to one wheel here, through its handbrake flag, ground contact, rpm and radius.
void RodoVehicleController::ApplyBrakeInWheels(engine::WheelCollider* wc, bool handBrake, float sumHandBrake,
                                               float sumFootBrake) {
    if (!wc) return;
    laws::WheelBrakeInput in;
    in.driver = driverOf(_vehicleState);
    in.current = wc->brakeTorque;
    in.wheelHandBrake = handBrake;
    in.sumHandBrake = sumHandBrake;
    in.sumFootBrake = sumFootBrake;
    in.grounded = wc->isGrounded();
    in.wheelRPM = wc->rpm();
    in.wheelRadius = wc->radius;
    in.motorTorque = wc->motorTorque;
    in.verticalInput = verticalInput;
    in.KMh = KMh;
    in.vehicleMass = static_cast<float>(_vehicleSettings.vehicleMass);
    in.fixedDeltaTime = fixedDeltaTime;
    wc->brakeTorque = laws::wheelBrakeTorque(_brakes, in);
}

// Adds a braking force to the body itself, on top of the wheel torques, scaled by the
// absLerpFactor ramp that is kept between calls.
void RodoVehicleController::antiLockForce() {
    const float dt = fixedDeltaTime;
    if (!_brakes.ABS || !isBraking) {
        // Without ABS braking the ramp is rearmed: above 2.5 km/h it drops to 0, so the next
        // braking builds up from nothing. At lower speed it creeps towards 1; with a 0.02 s step
        // it covers 6 % of the remaining gap per call, 0 to 0.06 to 0.1164.
        absLerpFactor = KMh > 2.5f ? 0.0f : Mathf::Lerp(absLerpFactor, 1.0f, dt * 3.0f);
        return;
    }
    // Leaving here keeps the ramp where it was, so a short hop does not restart it.
    if (!(wheelFDIsGrounded && wheelFEIsGrounded && wheelTDIsGrounded && wheelTEIsGrounded)) return;
    absLerpFactor =
        _brakes.brakeSlowly ? Mathf::Lerp(absLerpFactor, 1.0f, dt * _brakes.speedBrakeSlowly) : 1.0f;
    const float b = laws::absPedalFactor(automaticGears, currentGear, verticalInput, mediumRPM);
    const float f = laws::absForce(KMh, static_cast<float>(_vehicleSettings.vehicleMass), _brakes.ABSForce, b,
                                   absLerpFactor);
    rodo_Rigidbody->AddForce(-transform().forward() * f);
}

float RodoVehicleController::SteerAngleOptimized(float c) {
    laws::SteerInput in;
    // Without a body the velocity counts as zero, so an angle can still be worked out.
    in.velocity = rodo_Rigidbody ? rodo_Rigidbody->velocity() : Vector3{};
    in.forward = transform().forward();
    in.right = transform().right();
    in.maxAngle = _steeringWheel.maxAngle;
    in.steeringAssist = _steeringWheel.steeringAssist;
    in.steeringLimit = _steeringWheel.steeringLimit;
    return laws::steerAngle(in, c);
}

// Input passes through three stages: volantDir_horizontalInput is the wanted position,
// angleSteeringClamp follows it at a limited rate, and SteerAngleOptimized turns that into degrees
// for the wheels and the visible steering wheel. With no driver it returns before touching any of
// these, so the wheels keep their last angle.
void RodoVehicleController::VehicleSteeringWheel() {
    const float W = _steeringWheel.steeringWheelSpeed;
    const float dt = fixedDeltaTime;
    if (_vehicleState == ControlState::isAI) {
        volantDir_horizontalInput = horizontalInput;
        angleSteeringClamp = Mathf::MoveTowards(angleSteeringClamp, volantDir_horizontalInput, W * dt);
        finalAngleDegress = SteerAngleOptimized(angleSteeringClamp);
    } else if (_vehicleState == ControlState::isPlayer) {
        // Here the input turns the wheel instead of setting its position. With steeringWheelSpeed
        // 2 and a 0.02 s step, full input adds 0.04 per call. Inside 0.15 of centre the position
        // also loses 1 % per call, so a nearly straight wheel settles towards zero.
        if (_steeringWheel.keepRotated) {
            volantDir_horizontalInput =
                Mathf::Clamp(volantDir_horizontalInput + horizontalInput * dt * W, -1.0f, 1.0f);
            if (std::fabs(volantDir_horizontalInput) < 0.15f)
                volantDir_horizontalInput = Mathf::Lerp(volantDir_horizontalInput, 0.0f, dt * 0.5f);
        } else {
            volantDir_horizontalInput = horizontalInput;
            // Distortion begins below 70 % life and grows as life falls: at a ratio of 0.5 a
            // volantDistortion of 0.1 adds 0.2 to the input.
            if (_damage.affectVolant && _damage.damageSupported > 0) {
                const float q = vehicleLife / _damage.damageSupported;
                // A wrecked vehicle (life 0 or below) pulls as hard as one at 1 % life, never infinitely.
                if (q < 0.7f) volantDir_horizontalInput += volantDistortion / std::max(q, 0.01f);
            }
        }
        angleSteeringClamp = Mathf::MoveTowards(angleSteeringClamp, volantDir_horizontalInput, W * dt);
        const float a = SteerAngleOptimized(angleSteeringClamp);
        // useLerp adds a second smoothing on top of the rate limit, closing 10 % of the remaining
        // gap per 0.02 s step.
        finalAngleDegress = _steeringWheel.useLerp ? Mathf::Lerp(finalAngleDegress, a, dt * 5.0f) : a;
    } else {
        return;
    }

    forEachWheel([&](WheelClass& w) {
        if (!w.wheelTurn || !w.wheelCollider) return;
        // angleFactor lets wheels share one steering angle in different measure: 30 degrees with a
        // factor of 0.5 gives 15, or -15 on a wheel with reverseTurn.
        const float angle = finalAngleDegress * w.angleFactor;
        w.wheelCollider->steerAngle = w.reverseTurn ? -angle : angle;
    });

    if (engine::GameObject* sw = _steeringWheel.steeringWheelObject) {
        // The angle is turned into a fraction of full lock, and a maxAngle of 0 gives 0 instead of
        // a division by zero.
        const float target =
            _steeringWheel.maxAngle != 0 ? finalAngleDegress / _steeringWheel.maxAngle : 0.0f;
        angleVolantIntern = Mathf::MoveTowards(angleVolantIntern, target, W * dt);
        const float sign = _steeringWheel.invertRotation ? -1.0f : 1.0f;
        // Half lock with 1.5 turns gives 0.5 * 1.5 * 360 = 270 degrees away from the start
        // rotation.
        const float angle =
            volantStartRotation + sign * angleVolantIntern * _steeringWheel.numberOfTurns * 360.0f;
        Vector3 e = sw->transform().localEulerAngles();
        if (_steeringWheel.rotationType == VolantSettingsClass::SelectRotation::RotationInZ)
            e.z = angle;
        else
            e.y = angle;
        sw->transform().setLocalEulerAngles(e);
    }

    // Cancelling takes two steps: a turn past 0.6 towards the signalled side arms
    // disableBlinkers2, and coming back within 0.1 of centre switches the lights off. Without the
    // arming step a blinker set while driving straight would go out at once.
    if (disableBlinkers1 &&
        ((angleSteeringClamp > 0.6f && rightBlinkersOn) || (angleSteeringClamp < -0.6f && leftBlinkersOn)))
        disableBlinkers2 = true;
    if (std::fabs(angleSteeringClamp) <= 0.1f && (rightBlinkersOn || leftBlinkersOn) && disableBlinkers2) {
        rightBlinkersOn = false;
        leftBlinkersOn = false;
        disableBlinkers1 = false;
        disableBlinkers2 = false;
    }
}

// Moves each collider towards the chosen height by at most fixedDeltaTime per call, that is one
// unit per second: 0.2 to 0.3 takes about five steps of 0.02. The index is clamped, so one past
// the end selects the last height. List entries are used unchecked and must not be null.
void RodoVehicleController::SetGeneralSuspensionHeight() {
    const auto& heights = _suspension.vehicleCustomHeights;
    if (heights.empty()) return;
    const int i =
        std::clamp(_suspension.indexCustomSuspensionHeight, 0, static_cast<int>(heights.size()) - 1);
    const float target = heights[static_cast<size_t>(i)];
    for (engine::WheelCollider* wc : wheelColliderList)
        if (wc->suspensionDistance != target)
            wc->suspensionDistance = Mathf::MoveTowards(wc->suspensionDistance, target, fixedDeltaTime);
}

void RodoVehicleController::UpdateWheelMeshes() {
    forEachWheel([](WheelClass& w) {
        if (!w.wheelCollider) return;
        Vector3 pos;
        engine::Quaternion rot;
        w.wheelCollider->GetWorldPose(pos, rot);
        // Stored ahead of the mesh checks, so it stays current for wheels that have no mesh or
        // whose mesh is left alone.
        w.wheelWorldPosition = pos;
        engine::Transform* mesh = w.wheelMesh;
        if (!mesh) return;
        // A wheel standing still: the same pose onto an unchanged mesh would give the mesh the local
        // values it has (moving it takes its parent's inverse, worked out again whenever the body moves).
        WheelClass::MeshPose& last = w.meshPose;
        if (last.mesh == mesh && last.stamp == mesh->worldStamp() && sameBits(last.position, pos) &&
            sameBits(last.rotation, rot))
            return;
        mesh->setPosition(pos);
        mesh->setRotation(rot);
        // The stamp is read after both setters so that it describes the mesh as left here. If
        // something else then changes the stamp, the next call writes the pose again.
        last = {mesh, mesh->worldStamp(), pos, rot};
    });
}

}  // namespace game

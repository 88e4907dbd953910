// RodoVehicleController: engine, gearbox and fuel.
#include "game/vehicle/RodoVehicleController.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/store/PrefStore.h"
#include "game/vehicle/VehicleLaws.h"
#include "game/vehicle/VehicleSceneLink.h"

namespace game {

using engine::Vector3;
namespace Mathf = engine::Mathf;

// Runs a start or a stop over time, with youCanCall false during the wait so that TryStartEngine
// refuses a second request. A start turns the engine on only after the delay; a stop turns it off
// at once and holds the lock for 0.8 of that delay, so 1 s gives 0.8 s.
engine::Coroutine RodoVehicleController::engineSequence(bool startEngine) {
    if (startEngine) {
        youCanCall = false;
        co_await engine::WaitForSeconds(_vehicleSettings.delayToStartTheEngine);
        youCanCall = true;
        // Fuel is checked again because the level may have changed during the wait.
        if (currentFuelLiters > 0) theEngineIsRunning = true;
    } else {
        enableEngineSound = false;
        youCanCall = false;
        theEngineIsRunning = false;
        co_await engine::WaitForSeconds(0.8f * _vehicleSettings.delayToStartTheEngine);
        youCanCall = true;
    }
}

void RodoVehicleController::StartEngineSequence(bool startEngine) {
    StartCoroutine(engineSequence(startEngine));
}

// A true result means that the start sequence has begun, not that the engine runs yet. The sound
// is enabled right away so that it covers the delay.
bool RodoVehicleController::TryStartEngine() {
    if (!youCanCall || theEngineIsRunning || currentFuelLiters <= 0) return false;
    enableEngineSound = true;
    if (presentation_->hasEngineSound(*this)) presentation_->setEngineSoundPitch(*this, 0.5f);
    StartEngineSequence(true);
    return true;
}

// The old gear stays in currentGear until gearShiftTime has passed, and changinGears makes
// VehicleTorque return 0 meanwhile. The remembered torque is scaled once at the start: 1000
// becomes 1200 on the way to first gear and 800 for any other.
engine::Coroutine RodoVehicleController::changeGearsSequence(int gear) {
    changinGears = true;
    lastKnownTorque *= gear == 1 ? 1.2f : 0.8f;
    co_await engine::WaitForSeconds(_vehicleTorque.gearShiftTime);
    changinGears = false;
    currentGear = gear;
}

// Requests during a manual shift, for the current gear or outside -1 to numberOfGears are dropped,
// not queued. Several gears may be skipped at once.
void RodoVehicleController::ChangeGears(int gear) {
    if (changinGears || gear == currentGear) return;
    if (gear < -1 || gear > _vehicleTorque.numberOfGears) return;
    const bool up = gear > currentGear;
    if (up ? currentGear >= _vehicleTorque.numberOfGears : currentGear < 0) return;
    StartCoroutine(changeGearsSequence(gear));
}

// Cuts the remembered torque, changes gear after changeGearTime and keeps changinGearsAuto set
// through waitingTime as well, so AutomaticGears still reports a shift in progress after the gear
// has landed. pendingAutoShifts_ counts the sequences that have not finished.
engine::Coroutine RodoVehicleController::TimeAutoGears(int gear, float changeGearTime, float waitingTime) {
    ++pendingAutoShifts_;
    changinGearsAuto = true;
    lastKnownTorque *= 0.8f;
    co_await engine::WaitForSeconds(changeGearTime);
    currentGear = gear;
    // The marker is cleared only if it still names this gear; otherwise an older sequence would
    // wipe out a newer request.
    if (pendingThrottleUpShiftGear_ == gear) pendingThrottleUpShiftGear_ = 0;
    co_await engine::WaitForSeconds(waitingTime);
    changinGearsAuto = false;
    --pendingAutoShifts_;
}

// Stores the rpm of each wheel that has a collider, even in the air, but adds only grounded wheels
// to the mean. Main wheels rely on the stored ground flags, while extra wheels ask their collider
// directly.
void RodoVehicleController::DiscoverAverageRpm() {
    float sum = 0;
    int counted = 0;
    // The order must match the wheel array below, since index i pairs a flag with its wheel.
    const bool flags[4] = {wheelFDIsGrounded, wheelFEIsGrounded, wheelTDIsGrounded, wheelTEIsGrounded};
    WheelClass* main[4] = {&_wheels.rightFrontWheel, &_wheels.leftFrontWheel, &_wheels.rightRearWheel,
                           &_wheels.leftRearWheel};
    for (int i = 0; i < 4; ++i) {
        if (!main[i]->wheelCollider) continue;
        main[i]->wheelColliderRPM = main[i]->wheelCollider->rpm();
        if (flags[i]) {
            sum += main[i]->wheelColliderRPM;
            ++counted;
        }
    }
    for (WheelClass& w : _wheels.extraWheels) {
        if (!w.wheelCollider) continue;
        w.wheelColliderRPM = w.wheelCollider->rpm();
        if (w.wheelCollider->isGrounded()) {
            sum += w.wheelColliderRPM;
            ++counted;
        }
    }
    // The divisor is the physics step's count; it can be 0 while an extra wheel touches down now.
    mediumRPM = (counted > 0 && groundedWheels > 0) ? sum / static_cast<float>(groundedWheels) : 0.0f;
    // Tiny values become exactly zero, so sign tests such as those in StabilizeMotorBrakeForce do
    // not react to jitter.
    if (std::fabs(mediumRPM) < 0.01f) mediumRPM = 0;
}

// The law makes the decision and this method carries it out: r.gear takes effect at once, while
// shiftTo and throttleShiftTo go through TimeAutoGears and land later.
void RodoVehicleController::AutomaticGears() {
    laws::AutoGearsInput in;
    in.currentGear = currentGear;
    in.numberOfGears = _vehicleTorque.numberOfGears;
    in.verticalInput = verticalInput;
    in.mediumRPM = mediumRPM;
    in.KMh = KMh;
    // A stick under the keyboard scheme is a pedal like the touch ones and takes their threshold.
    in.keyboardScheme = (_sceneController ? _sceneController->keyboardSchemeActive() : true) && !analogPedal;
    in.threshold = laws::automaticPedalThreshold(_vehicleState == ControlState::isAI, in.keyboardScheme);
    in.changinGearsAuto = changinGearsAuto;
    const laws::AutoGearsResult r = laws::automaticGears(_vehicleTorque, in);
    currentGear = r.gear;
    if (r.shiftTo != 0) {
        // An up-shift takes the full shift time and then holds for 1.5 s; a down-shift takes half
        // and has no hold. With gearShiftTime 0.4 that is 1.9 s in all against 0.2 s.
        const float t = r.shiftIsUp ? _vehicleTorque.gearShiftTime : _vehicleTorque.gearShiftTime * 0.5f;
        StartCoroutine(TimeAutoGears(r.shiftTo, t, r.shiftIsUp ? 1.5f : 0.0f));
        if (r.shiftIsUp && _sounds.PodePenteTurbina && !presentation_->turboWhistlePlaying(*this))
            presentation_->playTurboWhistle(*this);
    }
    // While the throttle is held one up-shift per target gear is enough; one per frame would stack
    // dozens of sequences and cut the torque by 0.8 each time.
    if (r.throttleShiftTo != 0 && pendingThrottleUpShiftGear_ != r.throttleShiftTo) {
        // Set before the sequence starts so that the next call already finds it; TimeAutoGears
        // clears it when the gear lands.
        pendingThrottleUpShiftGear_ = r.throttleShiftTo;
        StartCoroutine(TimeAutoGears(r.throttleShiftTo, _vehicleTorque.gearShiftTime, 0.0f));
    }
}

// Derives the engine pitch and moves the displayed rpm towards the curve's value for it. With the
// engine off or nobody driving, the target is 0, so the rpm value sinks gradually while the pitch
// drops at once. FuelManager also uses this pitch for consumption.
void RodoVehicleController::VehicleRPMFunction() {
    const float dt = engine::Time::deltaTime();
    const float S = _sounds.speedOfEngineSound;
    float target = 0;
    if (theEngineIsRunning && isDriven()) {
        const bool revving = handBrakeTrue || currentGear == 0;
        pitchAUDforRPM =
            laws::enginePitch(_vehicleTorque, S, currentGear, KMh, revving, automaticGears, verticalInput);
        // Holding more than 0.9 throttle in neutral or on the handbrake builds up a torque bonus.
        // VehicleTorque gives nothing in those states, so the bonus acts after release, while it
        // fades: a factor of 0.5 multiplies a player's torque by 1.5.
        if (_vehicleTorque.rpmAffectsTheTorque > 0.25f) {
            if (std::fabs(verticalInput) > 0.9f && revving)
                rpmTorqueFactor = Mathf::Lerp(rpmTorqueFactor, _vehicleTorque.rpmAffectsTheTorque, dt * 2.5f);
            else
                rpmTorqueFactor = Mathf::Lerp(rpmTorqueFactor, 0.0f, dt * 1.5f);
        } else {
            rpmTorqueFactor = 0;
        }
        target = _vehicleSettings.rpmCurve.Evaluate(pitchAUDforRPM);
    } else {
        pitchAUDforRPM = 0;
        rpmTorqueFactor = 0;
    }
    _vehicleSettings.vehicleRPMValue = Mathf::Lerp(_vehicleSettings.vehicleRPMValue, target, dt * 10.0f);
}

// Consumption is taken from fuelLitersExact_, and currentFuelLiters is its float rounding, so the
// rounding does not add up from frame to frame. Nothing burns while the engine is off.
void RodoVehicleController::FuelManager() {
    if (!theEngineIsRunning) return;
    if (_fuel.infinityFuel) {
        currentFuelLiters = static_cast<float>(_fuel.capacityInLiters);
        return;
    }
    // A level set from outside (a refill, a loaded value) since the last frame takes over.
    if (static_cast<float>(fuelLitersExact_) != currentFuelLiters) fuelLitersExact_ = currentFuelLiters;
    fuelLitersExact_ -= laws::fuelBurn(_fuel.consumption, pitchAUDforRPM, _sounds.speedOfEngineSound,
                                       engine::Time::deltaTime());
    currentFuelLiters = static_cast<float>(fuelLitersExact_);
    if (currentFuelLiters <= 0) {
        // Any negative rest in fuelLitersExact_ disappears on the next running call, because the
        // comparison above then adopts currentFuelLiters.
        currentFuelLiters = 0;
        StartEngineSequence(false);
    }
}

void RodoVehicleController::SaveFuel() {
    if (!fuelSaving_ || NomeParaSalvar.empty()) return;
    runtime().prefs().setFloat(NomeParaSalvar, currentFuelLiters);
}

// Slows the vehicle when it goes faster than its gear allows. The force is applied only above the
// limit with all four main wheels down; below the limit the stored value just fades, ready for a
// smooth start next time.
void RodoVehicleController::StabilizeMotorBrakeForce() {
    if (!theEngineIsRunning) {
        currentEngineBrakeLerpValue = 0;
        return;
    }
    const int row = laws::gearRow(currentGear);
    // With both factors at 1 and a gear maximum of 40, engine braking begins above 40 km/h. The
    // row indexes maxVelocityGears without a check, so gearRow must yield a valid position.
    const float limit = _brakes.speedFactorEngineBrake * _vehicleTorque.speedOfGear *
                        static_cast<float>(_vehicleTorque.maxVelocityGears[static_cast<size_t>(row)]);
    if (KMh <= limit) {
        currentEngineBrakeLerpValue = Mathf::Lerp(currentEngineBrakeLerpValue, 0.0f, fixedDeltaTime);
        return;
    }
    if (!(wheelFDIsGrounded && wheelFEIsGrounded && wheelTDIsGrounded && wheelTEIsGrounded)) return;
    // The sign follows the rolling direction, so the force opposes motion both forwards and in
    // reverse. If gear and wheel direction disagree it stays 0 and the stored value fades.
    float direction = 0;
    if (currentGear >= 1 && mediumRPM > 0) direction = 1;
    if (currentGear < 1 && mediumRPM < 0) direction = -1;
    if (std::fabs(KMh) > 1.2f) {
        const float M = static_cast<float>(_vehicleSettings.vehicleMass);
        // With forceEngineBrake 1 and a mass of 1000 the target is 5000, and the first 0.02 s step
        // from zero reaches 100.
        currentEngineBrakeLerpValue = Mathf::Lerp(
            currentEngineBrakeLerpValue, direction * _brakes.forceEngineBrake * M * 5.0f, fixedDeltaTime);
        rodo_Rigidbody->AddForce(-transform().forward() * currentEngineBrakeLerpValue);
    } else {
        currentEngineBrakeLerpValue = Mathf::Lerp(currentEngineBrakeLerpValue, 0.0f, fixedDeltaTime);
    }
}

// Returns the drive torque for one wheel. lastKnownTorque belongs to the vehicle, not the wheel,
// so each driven wheel that passes the cut-offs moves the same ramp on.
float RodoVehicleController::VehicleTorque(engine::WheelCollider* wc, float torqueInfluence) {
    if (!wc) return 0;
    const float rpm = wc->rpm();
    const float radius = wc->radius;
    // The rpm test below 0.5 km/h stops a wheel that spins while the vehicle stands: with a radius
    // of 0.5 the limit is 25 / 0.5 = 50 rpm. The radius check comes first to avoid dividing by
    // zero.
    if (std::fabs(verticalInput) < 0.05f || KMh > static_cast<float>(_vehicleTorque.maxVelocityKMh) ||
        std::fabs(rpm) * radius > 99999.0f || (KMh < 0.5f && radius > 0 && std::fabs(rpm) > 25.0f / radius) ||
        !theEngineIsRunning || handBrakeTrue || isBraking || changinGears || currentGear == 0)
        return 0;
    const float M = static_cast<float>(_vehicleSettings.vehicleMass);
    const float demand =
        laws::torqueDemand(_vehicleTorque, currentGear, automaticGears, verticalInput, KMh, M);
    // On a change of direction the ramp restarts from zero; otherwise the old torque would keep
    // pushing the wrong way while it faded.
    if ((demand > 0 && lastKnownTorque < 0) || (demand < 0 && lastKnownTorque > 0)) lastKnownTorque = 0;
    lastKnownTorque = Mathf::Lerp(lastKnownTorque, demand, fixedDeltaTime * _vehicleTorque.speedEngineTorque);

    float ground = 1;
    engine::WheelHit hit;
    if (wc->isGrounded() && wc->GetGroundHit(hit))
        if (const GroundFrictionSubClass* g = matchGround(hit)) ground = g->torqueInThisGround;
    // Torque falls in proportion to life, so 60 of 100 leaves 0.6.
    const float damage =
        (_damage.affectTorque && _damage.damageSupported > 0) ? vehicleLife / _damage.damageSupported : 1.0f;
    float result = damage * laws::gearFactor(_vehicleTorque.decreaseTorqueByGear, currentGear) * ground *
                   lastKnownTorque * vehicleScale * torqueInfluence;
    if (_vehicleState == ControlState::isPlayer) result *= 1.0f + rpmTorqueFactor;
    return result;
}

void RodoVehicleController::ApplyTorque() {
    if (!theEngineIsRunning || _vehicleState == ControlState::isNull) {
        // The collider keeps the last torque it was given, so it has to be cleared here or the
        // wheels would go on driving.
        forEachWheel([](WheelClass& w) {
            if (w.wheelDrive && w.wheelCollider) w.wheelCollider->motorTorque = 0;
        });
        return;
    }
    const float a = std::fabs(finalAngleDegress);
    const float h = volantDir_horizontalInput;
    // Wheels on the outside of a turn get more torque. With influence 1 and 30 degrees, k is 0.2 *
    // 30 / 60 = 0.1; at h = 0.5, a right turn, the left side gets 1.05 and the right stays at 1.
    const float k = _wheels.differentialInfluence * 0.2f * a / 60.0f;
    const float R = 1.0f + k * std::fabs(Mathf::Clamp(h, -1.0f, 0.0f));
    const float L = 1.0f + k * Mathf::Clamp(h, 0.0f, 1.0f);
    const auto drive = [&](WheelClass& w, float factor) {
        if (!w.wheelDrive || !w.wheelCollider) return;
        w.wheelCollider->motorTorque = factor * VehicleTorque(w.wheelCollider, w.torqueFactor);
    };
    drive(_wheels.rightFrontWheel, R);
    drive(_wheels.leftFrontWheel, L);
    drive(_wheels.rightRearWheel, R);
    drive(_wheels.leftRearWheel, L);
    for (WheelClass& w : _wheels.extraWheels)
        drive(w, w.wheelPosition == WheelClass::WheelPosition::Right ? R : L);
}

}  // namespace game

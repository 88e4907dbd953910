/*
 * Turns the vehicle's state into gauge readings for two displays, a screen panel and a dashboard
 * with needles. setUpGauges runs first: it records the rest angles of the needles, which every
 * later turn starts from, and reports full scales that cannot be used. After that, each gauges
 * call goes through SpeedometerAndOthers to model1 and model2, which ease their own speed and
 * engine factors towards shared targets. When the player is not driving, both return before the
 * easing, so the factors stay where they were and continue from there.
 */
#include "game/presentation/VehicleGauges.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/Text.h"
#include "game/presentation/RodoVSGauges.h"

namespace game {

using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;
using engine::Mathf::Lerp;
using State = RodoVehicleController::ControlState;
using Axis = SpeedometerModel2::RotType;

namespace {

// A fraction of a full scale that may be missing (0 or less): an empty gauge rather than a division by 0.
float ratio(float value, float full) {
    return full > 0.0f ? value / full : 0.0f;
}

// The angle is always added to the recorded start rotation, not to the current one, so errors do
// not build up over frames. An axis other than RotationInZ turns the needle about y.
void turn(engine::GameObject* needle, const engine::Vector3& start, Axis axis, float degrees) {
    if (!needle) return;
    engine::Vector3 e = start;
    (axis == Axis::RotationInZ ? e.z : e.y) += degrees;
    needle->transform().setLocalEulerAngles(e);
}

}  // namespace

VehicleGauges::VehicleGauges()
    : VehiclePresentationPart("VehicleGauges", Seat::OnOrBelowVehicle, "its gauges stay still.") {}

// The panel is looked up on each call instead of being stored, so a destroyed canvas simply gives
// null and model1 does nothing.
RodoVSGauges* VehicleGauges::panel() const {
    engine::GameObject* o = vehicle_ ? vehicle_->_speedometer._speedometerModel1.canvas_Gauges : nullptr;
    return o && runtime().isAlive(o) ? o->GetComponent<RodoVSGauges>() : nullptr;
}

void VehicleGauges::setUpGauges(RodoVehicleController& v) {
    if (&v != vehicle_) return;
    const std::string who = "The vehicle " + v.gameObject()->name + ": ";
    if (v._speedometer._speedometerModel1.canvas_Gauges && !panel())
        runtime().log().warning(who +
                                "'_speedometer._speedometerModel1.canvas_Gauges' has no RodoVSGauges; the "
                                "screen gauges are off.");
    if (RodoVSGauges* p = panel()) {
        // The panel stays off until model1 finds the player driving.
        p->enabledGauge = false;
        p->enableDamageText = v._damage.enableDamage;
    }
    if (v._vehicleTorque.maxVelocityKMh <= 0 || v._vehicleSettings.maxVehicleRPM <= 0 ||
        v._fuel.capacityInLiters <= 0 || !(v._damage.damageSupported > 0))
        runtime().log().warning(
            who +
            "a full scale of the gauges (maxVelocityKMh, maxVehicleRPM, capacityInLiters or "
            "damageSupported) is 0 or less; that gauge reads empty.");
    SpeedometerModel2& m2 = v._speedometer._speedometerModel2;
    // model2 also stops without a master object, so the start rotations would not be used.
    if (!m2.masterObject) return;
    if (m2.speedometerSpeedPointer)
        v.speedPointerStartRotation = m2.speedometerSpeedPointer->transform().localEulerAngles();
    if (m2.speedometerRPMPointer)
        v.rpmPointerStartRotation = m2.speedometerRPMPointer->transform().localEulerAngles();
    if (m2.speedometerFuelPointer)
        v.fuelPointerStartRotation = m2.speedometerFuelPointer->transform().localEulerAngles();
    if (m2.gearText) {
        if (auto* t = m2.gearText->GetComponent<engine::Text>())
            t->text = "D0";
        else
            runtime().log().warning(
                who + "'_speedometer._speedometerModel2.gearText' has no Text; no gear is shown.");
    }
}

void VehicleGauges::gauges(RodoVehicleController& v) {
    if (&v != vehicle_) return;
    SpeedometerAndOthers();
}

// With the engine off the target is 0, so the needle sinks back smoothly even if the vehicle still
// rolls. At 90 km/h of 180 the result is 0.5; values above 1 are possible and are cut only at the
// needles.
float VehicleGauges::speedTarget() const {
    return vehicle_->theEngineIsRunning
               ? ratio(vehicle_->KMh, static_cast<float>(vehicle_->_vehicleTorque.maxVelocityKMh))
               : 0.0f;
}
float VehicleGauges::rpmTarget() const {
    return vehicle_->theEngineIsRunning ? ratio(vehicle_->_vehicleSettings.vehicleRPMValue,
                                                static_cast<float>(vehicle_->_vehicleSettings.maxVehicleRPM))
                                        : 0.0f;
}
// Runs opposite to the fuel level: 50 litres in a tank of 50 give 0, 10 litres give 0.8. A
// capacity of 0 gives 1, an empty tank.
float VehicleGauges::emptiness() const {
    return 1.0f - ratio(Clamp(vehicle_->currentFuelLiters, 0.00001f, 500.0f),
                        static_cast<float>(vehicle_->_fuel.capacityInLiters));
}

void VehicleGauges::SpeedometerAndOthers() {
    if (!vehicle_) return;
    const float dt = engine::Time::deltaTime();
    model1(dt);
    model2(dt);
}

void VehicleGauges::model1(float dt) {
    RodoVSGauges* p = panel();
    if (!p) return;
    RodoVehicleController& v = *vehicle_;
    if (v._vehicleState != State::isPlayer) {
        p->enabledGauge = false;
        return;
    }
    p->enabledGauge = true;
    // The step depends on frame time: at 0.02 s a tenth of the gap is closed, so from 0 towards
    // 0.5 the factor moves to 0.05.
    speedFactorSpeedometerModel1 = Lerp(speedFactorSpeedometerModel1, speedTarget(), dt * 5.0f);
    rpmFactorSpeedometerModel1 = Lerp(rpmFactorSpeedometerModel1, rpmTarget(), dt * 5.0f);
    v.rpmFactorSpeedometerModel1 = rpmFactorSpeedometerModel1;
    // With no wheel on the ground the panel keeps its last speed, while the easing above goes on.
    if (v.groundedWheels > 0) {
        // The clamp comes before the cast because converting a float outside the int range is
        // undefined. The fraction is dropped towards zero: 59.9 shows 59.
        p->vehicleKmh = static_cast<int>(std::trunc(Clamp(v.KMh, -1e6f, 1e6f)));
        p->vehiclePercentkmh = speedFactorSpeedometerModel1;
    }
    p->vehicleCurrentRpm =
        static_cast<int>(std::trunc(Clamp(v._vehicleSettings.vehicleRPMValue, -1e6f, 1e6f)));
    p->vehiclePercentrpm = rpmFactorSpeedometerModel1;
    p->vehicleCurrentGear = v.currentGear;
    p->autoGears = v.automaticGears;
    // Life 75 of a supported 100 gives 0.25.
    p->vehiclePercentDamage =
        1.0f - ratio(Clamp(v.vehicleLife, 0.00001f, 2000.0f), v._damage.damageSupported);
    p->vehiclePercentFuel = emptiness();
    p->handBrakeTrue = v.handBrakeTrue;
    const SpeedometerModel1& m1 = v._speedometer._speedometerModel1;
    // Without these flags the panel keeps its own offset and scale.
    if (m1.setPositionViaCode) p->uiOffset = m1._UIHorizontalOffset;
    if (m1.setSizeViaCode) p->uiScaler = m1._UIScale;
}

void VehicleGauges::model2(float dt) {
    RodoVehicleController& v = *vehicle_;
    SpeedometerModel2& m2 = v._speedometer._speedometerModel2;
    if (!m2.masterObject || !runtime().isAlive(m2.masterObject)) return;
    if (v._vehicleState != State::isPlayer) {
        if (m2.masterObject->activeSelf()) m2.masterObject->SetActive(false);
        return;
    }
    if (!m2.masterObject->activeSelf()) m2.masterObject->SetActive(true);
    speedFactorSpeedometerModel2 = Lerp(speedFactorSpeedometerModel2, speedTarget(), dt * 5.0f);
    rpmFactorSpeedometerModel2 = Lerp(rpmFactorSpeedometerModel2, rpmTarget(), dt * 5.0f);
    // The needle turns the negative way, up to 270 degrees times its factor: at half speed and
    // factor 1 it stands at -135 from its start.
    turn(m2.speedometerSpeedPointer, v.speedPointerStartRotation, m2.rotationAxisSPEED,
         -Clamp01(speedFactorSpeedometerModel2) * 270.0f * m2.speedPointerRotationFactor);
    turn(m2.speedometerRPMPointer, v.rpmPointerStartRotation, m2.rotationAxisRPM,
         -Clamp01(rpmFactorSpeedometerModel2) * 270.0f * m2.RPMPointerRotationFactor);
    // The fuel needle turns by what is missing, so its modelled rest position must show a full
    // tank; an empty one turns it 135 degrees times its factor. It is not eased like the other
    // two.
    turn(m2.speedometerFuelPointer, v.fuelPointerStartRotation, m2.rotationAxisFUEL,
         Clamp01(emptiness()) * 135.0f * m2.FuelPointerRotationFactor);
    if (m2.gearText)
        if (auto* t = m2.gearText->GetComponent<engine::Text>())
            t->text = RodoVSGauges::gearLabel(v.currentGear, v.automaticGears);
}

}  // namespace game

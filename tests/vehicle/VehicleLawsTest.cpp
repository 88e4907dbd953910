// The vehicle's formulas on their own: torque curves and gear tables at their defaults, the automatic
// gearbox's choices, engine pitch and fuel, brake sums and the anti-lock force, the steer-angle law,
// terrain sampling and ground matching, and the extra tyre forces.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "game/vehicle/VehicleLaws.h"
#include "game/vehicle/VehicleRecords.h"

using namespace game;
using namespace game::laws;
using engine::Vector3;

// ---- records and curves -----------------------------------------------------------------------------

TEST(VehicleDefaults, RecordsMatchTheTables) {
    TorqueAdjustmentClass t;
    EXPECT_EQ(t.numberOfGears, 7);
    EXPECT_EQ(t.maxVelocityKMh, 200);
    EXPECT_EQ(t.gearsArray.size(), 12u);
    EXPECT_EQ(t.minVelocityGears[11], 215);
    EXPECT_EQ(t.idealVelocityGears[0], 20);
    EXPECT_EQ(t.maxVelocityGears[6], 165);
    FuelAdjustmentClass f;
    EXPECT_TRUE(f.infinityFuel);
    VehicleBrakesClass b;
    EXPECT_TRUE(b.ABS);
    WheelFrictionClass w;
    EXPECT_FLOAT_EQ(w.ForwardFriction.ExtremumValue, 1.5f);
    EXPECT_FLOAT_EQ(w.SidewaysFriction.AsymptoteValue, 0.75f);
}

TEST(GearCurves, FirstGearAndSecondGearShapes) {
    TorqueAdjustmentClass t;
    const auto& g1 = t.gearsArray[0];
    EXPECT_FLOAT_EQ(g1.Evaluate(0), 1.4f);
    EXPECT_FLOAT_EQ(g1.Evaluate(30), 0.75f);
    EXPECT_FLOAT_EQ(g1.Evaluate(55), 0.0f);
    EXPECT_FLOAT_EQ(g1.Evaluate(80), 0.0f);  // held after the last key
    const auto& g2 = t.gearsArray[1];
    EXPECT_NEAR(g2.Evaluate(0), 0.15f, 1e-6);
    EXPECT_FLOAT_EQ(g2.Evaluate(40), 1.0f);
    EXPECT_NEAR(g2.Evaluate(45), 1.0f, 0.03f);  // the Hermite bump between the two 1-keys
    EXPECT_FLOAT_EQ(g2.Evaluate(50), 1.0f);
    EXPECT_FLOAT_EQ(g2.Evaluate(75), 0.0f);
    // Key times of later entries.
    const float first[] = {-40, -20, 0, 20, 40, 60};
    for (int e = 1; e <= 6; ++e) EXPECT_FLOAT_EQ(t.gearsArray[e].keys[0].time, first[e - 1]);
    EXPECT_FLOAT_EQ(t.gearsArray[11].keys[4].time, 275);
}

TEST(GearTables, SpeedReferencesScaleWithSpeedOfGear) {
    TorqueAdjustmentClass t;
    EXPECT_FLOAT_EQ(gearLowSpeed(t, 1), 0);
    EXPECT_FLOAT_EQ(gearTopSpeed(t, 1), 58.5f);
    EXPECT_FLOAT_EQ(gearIdealSpeed(t, 1), 26);
    EXPECT_FLOAT_EQ(gearLowSpeed(t, 7), 149.5f);
    EXPECT_FLOAT_EQ(gearTopSpeed(t, 7), 214.5f);
    EXPECT_FLOAT_EQ(gearIdealSpeed(t, 7), 182);
    // Neutral and reverse use the first row; nothing reads past the table.
    EXPECT_FLOAT_EQ(gearTopSpeed(t, 0), 58.5f);
    EXPECT_FLOAT_EQ(gearTopSpeed(t, -1), 58.5f);
    EXPECT_FLOAT_EQ(gearTopSpeed(t, 40), 1.3f * 265);
}

// ---- torque -----------------------------------------------------------------------------------------

TEST(Torque, GearFactor) {
    struct Case {
        int gear;
        float expected;
    } cases[] = {{1, 1}, {-1, 1}, {2, 0.95f}, {7, 0.7f}, {12, 0.45f}, {0, 1}};
    for (auto c : cases) EXPECT_NEAR(gearFactor(0.05f, c.gear), c.expected, 1e-6) << c.gear;
    EXPECT_FLOAT_EQ(gearFactor(0.5f, 5), 0.3f);  // floor
}

TEST(Torque, DemandFollowsPedalCurveAndGearbox) {
    TorqueAdjustmentClass t;
    const float M = 2000;
    // First gear at standstill: full throttle gives 1.4 × mass; brake gives nothing forward.
    EXPECT_NEAR(torqueDemand(t, 1, true, 1, 0, M), 1.4f * M, 1e-2);
    EXPECT_FLOAT_EQ(torqueDemand(t, 1, true, -1, 0, M), 0);
    // 39 km/h is 30 on the curve's axis.
    EXPECT_NEAR(torqueDemand(t, 1, true, 1, 39, M), 0.75f * M, 1e-2);
    EXPECT_FLOAT_EQ(torqueDemand(t, 1, true, 1, 71.5f, M), 0);
    // Reverse: automatic drives backwards with the brake pedal, manual with the throttle.
    EXPECT_NEAR(torqueDemand(t, -1, true, -1, 0, M), -0.8f * 1.4f * M, 1e-2);
    EXPECT_FLOAT_EQ(torqueDemand(t, -1, true, 1, 0, M), 0);
    EXPECT_NEAR(torqueDemand(t, -1, false, 1, 0, M), -0.8f * 1.4f * M, 1e-2);
    EXPECT_FLOAT_EQ(torqueDemand(t, -1, false, -1, 0, M), 0);
    // Neutral never drives.
    EXPECT_FLOAT_EQ(torqueDemand(t, 0, false, 1, 0, M), 0);
    // engineTorque scales it.
    t.engineTorque = 2;
    EXPECT_NEAR(torqueDemand(t, 1, true, 0.5f, 0, M), 1.4f * M, 1e-2);
}

// ---- automatic gearbox ------------------------------------------------------------------------------

TEST(AutomaticGears, ShiftSpeedsWithDefaults) {
    TorqueAdjustmentClass t;
    AutoGearsInput in;
    in.mediumRPM = 100;
    in.verticalInput = 0;
    struct Case {
        int gear;
        float kmh;
        int shiftTo;
    } cases[] = {
        {1, 48.7f, 0},
        {1, 48.8f, 2},
        {2, 74.7f, 0},
        {2, 74.8f, 3},
        {3, 100.8f, 4},
        {2, 26.1f, 0},
        {2, 25.9f, 1},
        {3, 52.1f, 0},
        {3, 51.9f, 2},
        {3, 100.0f, 0},  // 100 km/h in third with no pedal
                         // holds the gear
        {7, 250.0f, 0},  // top gear never shifts up
    };
    for (auto c : cases) {
        in.currentGear = c.gear;
        in.KMh = c.kmh;
        const auto r = automaticGears(t, in);
        EXPECT_EQ(r.gear, c.gear) << c.gear << " @ " << c.kmh;
        EXPECT_EQ(r.shiftTo, c.shiftTo) << c.gear << " @ " << c.kmh;
    }
    // A running sequence blocks step 5 but not the throttle up-shift of step 6.
    in.currentGear = 1;
    in.KMh = 60;
    in.changinGearsAuto = true;
    in.verticalInput = 0.5f;
    const auto r = automaticGears(t, in);
    EXPECT_EQ(r.shiftTo, 0);
    EXPECT_EQ(r.throttleShiftTo, 2);
}

TEST(AutomaticGears, ReverseEngagementDependsOnScheme) {
    TorqueAdjustmentClass t;
    AutoGearsInput in;
    in.currentGear = 1;
    in.KMh = 0;
    in.mediumRPM = 0;
    struct Case {
        bool keyboard;
        float pedal;
        int gear;
    } cases[] = {{true, -0.9f, -1}, {true, -0.7f, 1}, {false, -0.3f, -1}, {false, -0.1f, 1}};
    for (auto c : cases) {
        in.keyboardScheme = c.keyboard;
        in.threshold = automaticPedalThreshold(false, c.keyboard);
        in.verticalInput = c.pedal;
        EXPECT_EQ(automaticGears(t, in).gear, c.gear) << c.keyboard << " " << c.pedal;
    }
    // The automatic driver engages from 0.05.
    EXPECT_FLOAT_EQ(automaticPedalThreshold(true, true), 0.05f);
}

TEST(AutomaticGears, LeavingNeutralAndRollingBack) {
    TorqueAdjustmentClass t;
    AutoGearsInput in;
    in.currentGear = 0;
    in.verticalInput = 0.5f;  // a pedal below the keyboard threshold
    in.mediumRPM = 3;
    EXPECT_EQ(automaticGears(t, in).gear, 1);
    in.mediumRPM = -3;
    EXPECT_EQ(automaticGears(t, in).gear, -1);
    in.mediumRPM = 50;
    in.KMh = 20;
    EXPECT_EQ(automaticGears(t, in).gear, 0);
    // No pedal while rolling backwards selects reverse; rolling forward in reverse selects first.
    in.verticalInput = 0;
    in.currentGear = 1;
    in.mediumRPM = -1;
    EXPECT_EQ(automaticGears(t, in).gear, -1);
    in.currentGear = -1;
    in.mediumRPM = 1;
    EXPECT_EQ(automaticGears(t, in).gear, 1);
}

// ---- engine pitch, RPM, fuel ------------------------------------------------------------------------

TEST(EnginePitch, SpeedAndRevving) {
    TorqueAdjustmentClass t;
    const float S = 3.5f;
    // Third gear at its top speed: f = 1.05 − 0.9/7; first gear's f × S would exceed S and is clamped.
    const float f3 = 1.05f - 0.9f / 7.0f;
    EXPECT_NEAR(enginePitch(t, S, 3, 110.5f, false, true, 0), f3 * S, 1e-5);
    EXPECT_NEAR(enginePitch(t, S, 3, 80, false, true, 0), f3 * S * 80 / 110.5f, 1e-5);
    EXPECT_NEAR(enginePitch(t, S, 1, 58.5f, false, true, 0), S, 1e-6);
    EXPECT_NEAR(enginePitch(t, S, 1, 0, false, true, 0), 0.85f, 1e-6);
    // Below the gear's low speed: idle pitch.
    EXPECT_NEAR(enginePitch(t, S, 3, 10, false, true, 0), 0.85f, 1e-6);
    // Revving in neutral, manual: 0.85 + 0.8 × S, clamped to S.
    EXPECT_NEAR(enginePitch(t, S, 0, 0, true, false, 1), S, 1e-6);
    EXPECT_NEAR(enginePitch(t, S, 0, 0, true, false, 0.2f), 0.85f + 0.2f * S * 0.8f, 1e-5);
    // Manual gearbox ignores the brake pedal when revving; automatic uses its magnitude.
    EXPECT_NEAR(enginePitch(t, S, 0, 0, true, false, -1), 0.85f, 1e-6);
    EXPECT_NEAR(enginePitch(t, S, 0, 0, true, true, -1), S, 1e-6);
}

TEST(EnginePitch, RpmCurveEnds) {
    auto c = rpmCurve(850, 7000, 3.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.85f), 850);
    EXPECT_FLOAT_EQ(c.Evaluate(3.65f), 7000);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 850);
    EXPECT_NEAR(c.Evaluate((0.85f + 3.65f) / 2), (850 + 7000) / 2.0f, 1);
}

TEST(Fuel, OneLitreLastsFiftySecondsAtFullPitch) {
    float burnt = 0;
    for (int i = 0; i < 50 * 60; ++i) burnt += fuelBurn(0.2f, 3.5f, 3.5f, 1.0f / 60);
    EXPECT_NEAR(burnt, 1.0f, 1e-3);
    // Idle burns about 0.24 of that.
    EXPECT_NEAR(fuelBurn(0.2f, 0.85f, 3.5f, 1) / fuelBurn(0.2f, 3.5f, 3.5f, 1), 0.85f / 3.5f, 1e-6);
    EXPECT_FLOAT_EQ(fuelBurn(0.2f, 1, 0, 1), 0);  // no pitch range: nothing, never a division by zero
}

TEST(StepLength, FallsBackOutsideTheRange) {
    EXPECT_FLOAT_EQ(stepLength(0.01f), 0.01f);
    EXPECT_FLOAT_EQ(stepLength(0.00005f), 0.02f);
    EXPECT_FLOAT_EQ(stepLength(1.5f), 0.02f);
    EXPECT_FLOAT_EQ(stepLength(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(stepLength(NAN), 0.02f);
}

// ---- brakes -----------------------------------------------------------------------------------------

TEST(BrakeSums, HandBrakeOfAParkedAutomaticVehicle) {
    VehicleBrakesClass b;
    BrakeInput in;
    in.driver = Driver::Nobody;
    in.automaticGears = true;
    in.handBrakeTrue = true;
    const auto s = brakeSums(b, in);
    EXPECT_FLOAT_EQ(s.sumHandBrake, 1000 * 0.6f * 2000 * 2);
    EXPECT_FLOAT_EQ(s.sumFootBrake, 0);
    // Manual gearbox: the hand brake only acts while somebody drives.
    in.automaticGears = false;
    EXPECT_FLOAT_EQ(brakeSums(b, in).sumHandBrake, 0);
    in.driver = Driver::Player;
    EXPECT_FLOAT_EQ(brakeSums(b, in).sumHandBrake, 1000 * 0.6f * 2000 * 2);
    b.handBrakeLock = false;
    EXPECT_FLOAT_EQ(brakeSums(b, in).sumHandBrake, 0.6f * 2000 * 2);
}

TEST(BrakeSums, StandstillHoldAndDeadZone) {
    VehicleBrakesClass b;
    BrakeInput in;
    in.driver = Driver::Player;
    in.gear = 1;
    in.allMainWheelsGrounded = true;
    in.mediumRPM = 3;
    struct Case {
        float pedal;
        bool hold;
        bool braking;
    } cases[] = {
        {-0.03f, true, true},  // dead zone: no foot brake, the hold applies
        {0.4f, true, true},    // throttle below 0.5 keeps the hold on
        {0.6f, false, false},  // pulls away
    };
    for (auto c : cases) {
        in.verticalInput = c.pedal;
        const auto s = brakeSums(b, in);
        EXPECT_EQ(s.brakingAuto, c.hold) << c.pedal;
        EXPECT_EQ(s.isBraking, c.braking) << c.pedal;
        if (c.hold) {
            EXPECT_FLOAT_EQ(s.sumFootBrake, 0.6f * 5 * 2000);
        }
    }
    // A wheel in the air, a turning wheel or the hand brake switch it off.
    in.verticalInput = 0;
    in.allMainWheelsGrounded = false;
    EXPECT_FALSE(brakeSums(b, in).brakingAuto);
    in.allMainWheelsGrounded = true;
    in.mediumRPM = 20;
    EXPECT_FALSE(brakeSums(b, in).brakingAuto);
    in.mediumRPM = 0;
    in.handBrakeTrue = true;
    EXPECT_FALSE(brakeSums(b, in).brakingAuto);
    // The automatic driver's dead band is 0.05.
    in.handBrakeTrue = false;
    in.driver = Driver::AI;
    in.verticalInput = 0.1f;
    EXPECT_FALSE(brakeSums(b, in).brakingAuto);
}

TEST(BrakeSums, AntiLockMovesTheFootBrakeToTheBody) {
    VehicleBrakesClass b;
    BrakeInput in;
    in.driver = Driver::Player;
    in.gear = 3;
    in.mediumRPM = 400;
    in.verticalInput = -1;
    in.KMh = 80;
    auto s = brakeSums(b, in);
    EXPECT_TRUE(s.isBraking);
    EXPECT_FLOAT_EQ(s.sumFootBrake, 0);
    // 80 km/h, full brake: clamp(80, 70, 150) × M × 0.125 × 1 × lerp factor.
    const float bf = absPedalFactor(true, 3, -1, 400);
    EXPECT_FLOAT_EQ(bf, 1);
    EXPECT_FLOAT_EQ(absForce(80, 2000, 0.125f, bf, 1), 80 * 2000 * 0.125f);
    EXPECT_FLOAT_EQ(absForce(20, 2000, 0.125f, bf, 1), 70 * 2000 * 0.125f);
    // At 1 km/h the foot brake acts on the wheels.
    in.KMh = 1;
    in.mediumRPM = 30;
    s = brakeSums(b, in);
    EXPECT_FLOAT_EQ(s.sumFootBrake, 0.6f * 2000);
    // Without ABS the wheels always get it.
    b.ABS = false;
    in.KMh = 80;
    EXPECT_FLOAT_EQ(brakeSums(b, in).sumFootBrake, 0.6f * 2000);
}

TEST(BrakeSums, PedalAgainstTheDirectionOfTravel) {
    VehicleBrakesClass b;
    b.ABS = false;
    b.brakingWithLowRpm = false;
    BrakeInput in;
    in.vehicleMass = 1000;
    const float F = 0.6f * 1000;
    struct Case {
        Driver d;
        bool automatic;
        int gear;
        float pedal;
        float rpm;
        float foot;
    } cases[] = {
        {Driver::Player, true, 2, -0.5f, 10, 0.5f * F},  {Driver::Player, true, 2, 0.5f, 10, 0},
        {Driver::Player, true, -1, 0.5f, -10, 0.5f * F}, {Driver::Player, true, 0, 0.5f, -10, 0.5f * F},
        {Driver::Player, true, 0, -0.5f, 10, 0.5f * F},  {Driver::Player, false, -1, -0.5f, 10, 0.5f * F},
        {Driver::AI, true, -1, 0.03f, -10, 0.03f * F},   {Driver::Nobody, true, 1, -1, 10, 0},
    };
    for (auto c : cases) {
        in.driver = c.d;
        in.automaticGears = c.automatic;
        in.gear = c.gear;
        in.verticalInput = c.pedal;
        in.mediumRPM = c.rpm;
        EXPECT_NEAR(brakeSums(b, in).sumFootBrake, c.foot, 1e-3) << c.gear << " " << c.pedal;
    }
}

TEST(WheelBrake, TorquePerWheel) {
    VehicleBrakesClass b;
    WheelBrakeInput in;
    in.driver = Driver::Player;
    in.sumHandBrake = 100;
    in.sumFootBrake = 50;
    in.KMh = 30;
    in.verticalInput = -1;
    EXPECT_FLOAT_EQ(wheelBrakeTorque(b, in), 150);
    in.wheelHandBrake = false;
    EXPECT_FLOAT_EQ(wheelBrakeTorque(b, in), 50);
    // Gradual braking follows its target.
    b.brakeSlowly = true;
    in.current = 0;
    EXPECT_FLOAT_EQ(wheelBrakeTorque(b, in), 50 * 0.02f);
    in.sumFootBrake = 0;
    EXPECT_FLOAT_EQ(wheelBrakeTorque(b, in), 0);
    // An unoccupied vehicle only raises the hand brake, and a parked one keeps growing to the lock.
    b.brakeSlowly = false;
    in.driver = Driver::Nobody;
    in.wheelHandBrake = true;
    in.current = 500;
    in.sumHandBrake = 100;
    in.KMh = 0;
    in.verticalInput = 0;
    EXPECT_FLOAT_EQ(wheelBrakeTorque(b, in), 500 + 0.6f * 2000 * 0.02f * 100);
    in.current = 9e8f;
    EXPECT_FLOAT_EQ(wheelBrakeTorque(b, in), 9e8f);
    // A wheel spinning in the air with no pedal is slowed.
    in.driver = Driver::Player;
    in.sumHandBrake = 0;
    in.current = 0;
    in.grounded = false;
    in.wheelRPM = 100;
    in.KMh = 40;
    EXPECT_FLOAT_EQ(wheelBrakeTorque(b, in), 0.6f * 2000 * 0.02f * 100);
    // Creeping on the spot.
    in.grounded = true;
    in.KMh = 0.2f;
    in.wheelRadius = 0.5f;
    in.wheelRPM = 60;
    EXPECT_FLOAT_EQ(wheelBrakeTorque(b, in), 0.6f * 2000 * 60 * 0.02f);
    in.wheelRPM = 40;
    EXPECT_FLOAT_EQ(wheelBrakeTorque(b, in), 0);
}

TEST(AntiLock, PedalFactorSigns) {
    struct Case {
        bool automatic;
        int gear;
        float pedal;
        float rpm;
        float b;
    } cases[] = {
        {true, 2, -0.6f, 100, 0.6f}, {true, 2, -0.6f, -100, 0},      {true, -1, 0.7f, -100, -0.7f},
        {true, 0, 0.7f, 100, 0},     {false, 2, -0.6f, -100, -0.6f}, {false, 0, -0.6f, 100, 0.6f},
        {false, -1, -0.6f, 100, 0},
    };
    for (auto c : cases)
        EXPECT_FLOAT_EQ(absPedalFactor(c.automatic, c.gear, c.pedal, c.rpm), c.b)
            << c.automatic << " " << c.gear << " " << c.pedal << " " << c.rpm;
}

// ---- steering ---------------------------------------------------------------------------------------

TEST(SteerAngle, SpeedLimitAndAssist) {
    SteerInput in;
    struct Case {
        float forwardSpeed;
        float c;
        float expected;
    } cases[] = {
        {0, 1, 25},                          // standing: no limit
        {7.5f, 1, 25},                       // no limit up to 7.5 m/s
        {15, 1, 25},                         // the limit is 30° at 15 m/s, above maxAngle
        {30, 1, 14.4775f},                   // about 14.5° at 108 km/h
        {30, -1, -14.4775f}, {30, 0.2f, 5},  // inside the limit
    };
    for (auto c : cases) {
        in.velocity = {0, 0, c.forwardSpeed};
        EXPECT_NEAR(steerAngle(in, c.c), c.expected, 1e-3) << c.forwardSpeed << " " << c.c;
    }
    // Backwards the limit is the slide angle: straight back it is 180°, so no limit.
    in.velocity = {0, 0, -10};
    EXPECT_NEAR(steerAngle(in, 1), 25, 1e-4);
    // Sliding at 30° to the right at 10 m/s: full counter-steer help (assist 0.5) adds 15°.
    const float deg = 30 * engine::Mathf::Deg2Rad;
    in.velocity = {10 * std::sin(deg), 0, 10 * std::cos(deg)};
    EXPECT_NEAR(steerAngle(in, 0), 15, 1e-2);
    in.steeringAssist = 0;
    EXPECT_NEAR(steerAngle(in, 0), 0, 1e-6);
    // A 1.5° slide gets no help.
    in.steeringAssist = 0.5f;
    const float small = 1.5f * engine::Mathf::Deg2Rad;
    in.velocity = {10 * std::sin(small), 0, 10 * std::cos(small)};
    EXPECT_NEAR(steerAngle(in, 0), 0, 1e-6);
    // Limit switched off.
    in.steeringLimit = 0;
    in.velocity = {0, 0, 30};
    EXPECT_NEAR(steerAngle(in, 1), 25, 1e-4);
}

TEST(SteerAngle, VolantDistortionNeverInTheDeadBand) {
    engine::Random r(7);
    for (int i = 0; i < 2000; ++i) {
        const float v = drawVolantDistortion(r);
        EXPECT_GT(std::fabs(v), 0.025f);
        EXPECT_LE(std::fabs(v), 0.1f);
    }
}

// ---- ground -----------------------------------------------------------------------------------------

TEST(Terrain, CellIndexAndEdges) {
    const Vector3 origin{100, 0, 200};
    const Vector3 size{50, 10, 100};
    auto c = terrainCell({125, 0, 250}, origin, size, 64, 32);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->x, 32);
    EXPECT_EQ(c->z, 16);
    EXPECT_FALSE(terrainCell({150, 0, 250}, origin, size, 64, 32));  // far edge: index = width
    EXPECT_FALSE(terrainCell({125, 0, 300}, origin, size, 64, 32));
    EXPECT_FALSE(terrainCell({90, 0, 250}, origin, size, 64, 32));        // negative index
    EXPECT_FALSE(terrainCell({125, 0, 250}, origin, {0, 0, 0}, 64, 32));  // no size: nothing to read
    EXPECT_FALSE(terrainCell({NAN, 0, 250}, origin, size, 64, 32));
    EXPECT_EQ(dominantIndex({0.1f, 0.6f, 0.3f}), 1);
    EXPECT_EQ(dominantIndex({0.5f, 0.5f}), 0);
    EXPECT_EQ(dominantIndex({0, 0, 0}), 0);
    EXPECT_EQ(dominantIndex({}), -1);
}

TEST(GroundMatch, ModesAndFirstMatchWins) {
    struct Entry {
        std::string groundTag;
        const void* physicMaterial = nullptr;
        std::vector<int> terrainTextureIndices;
        int id;
    };
    int mud = 0, sand = 0;
    std::vector<Entry> entries = {
        {"Dirt", nullptr, {}, 1},
        {"", &mud, {}, 2},
        {"", nullptr, {2, 3}, 3},
        {"Dirt", &sand, {}, 4},
    };
    GroundContact tagged{"Dirt", &mud, false, -1};
    // All: the first entry (tag) wins over the second (material).
    EXPECT_EQ(firstMatch(entries, 3, tagged)->id, 1);
    EXPECT_EQ(firstMatch(entries, 0, tagged)->id, 1);
    EXPECT_EQ(firstMatch(entries, 1, tagged)->id, 2);
    EXPECT_EQ(firstMatch(entries, 2, tagged), nullptr);
    // A terrain contact whose dominant layer is listed matches although tag and material are empty.
    GroundContact terrain{"Untagged", nullptr, true, 3};
    EXPECT_EQ(firstMatch(entries, 3, terrain)->id, 3);
    EXPECT_EQ(firstMatch(entries, 2, terrain)->id, 3);
    terrain.dominantTexture = -1;  // outside the terrain
    EXPECT_EQ(firstMatch(entries, 3, terrain), nullptr);
    terrain.dominantTexture = 3;
    terrain.onKnownTerrain = false;  // another terrain's object
    EXPECT_EQ(firstMatch(entries, 3, terrain), nullptr);
    // An empty tag never matches an untagged-but-empty contact tag.
    GroundContact empty{"", nullptr, false, -1};
    EXPECT_EQ(firstMatch(entries, 0, empty), nullptr);
}

// ---- tyre forces ------------------------------------------------------------------------------------

TEST(TireForces, ContactVelocityIsRoundedAndInThePlane) {
    const auto u = wheelLocalVelocity({1.00049f, 5, 2.0004f}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
    EXPECT_FLOAT_EQ(u.x, 1.0f);
    EXPECT_FLOAT_EQ(u.y, 2.0f);
}

TEST(TireForces, SlopeHoldingForceAtLowSpeedOnly) {
    // A 45° slope rising towards +z; the support force of 10 kN.
    const float h = std::sqrt(0.5f);
    const Vector3 n{0, h, -h};
    const Vector3 fwd{0, h, h};
    const Vector3 side{1, 0, 0};
    const auto s = localSurfaceForce({0, 0, 0}, n, side, fwd, 10000);
    EXPECT_NEAR(s.x, 0, 1e-3);
    EXPECT_NEAR(s.y, 10000, 1);  // up / (up·n) minus the normal part = h/h² along the slope = 10000
    EXPECT_GT(s.y, 0);           // uphill
    // Above about 3.16 m/s it vanishes.
    const auto fast = localSurfaceForce(fwd * 4, n, side, fwd, 10000);
    EXPECT_FLOAT_EQ(fast.x, 0);
    EXPECT_FLOAT_EQ(fast.y, 0);
}

TEST(TireForces, OverSpeedRetardsAndLateralCancelsSlide) {
    TireSlipInput in;
    in.vehicleMass = 2000;
    in.maxVelocityKMh = 200;
    in.KMh = 220;
    in.bodySpeed = 220 / 3.6f;
    in.u = {0, in.bodySpeed};
    in.verticalInput = 1;
    in.contactForce = 5000;
    in.sprungMass = 500;
    auto r = tireSlips(in);
    const float a = in.bodySpeed * 2000 * -0.003f;
    EXPECT_LT(r.tireFO.y, 0);
    EXPECT_GE(r.tireFO.y, a - 1e-3f);
    // Below the top speed there is no longitudinal force.
    in.KMh = 150;
    r = tireSlips(in);
    EXPECT_FLOAT_EQ(r.tireFO.y, 0);
    // Sliding sideways: the lateral force opposes the slide, limited by the slide vector.
    in.u = {1, 10};
    in.sidewaysSlip = 0.1f;
    r = tireSlips(in);
    EXPECT_LT(r.tireFO.x, 0);
    const float S = 2000 * 45000 * 0.000025f;
    EXPECT_LE(std::fabs(r.tireFO.x), S + 1e-2f);
    // No spring: no extra force and no division by zero.
    in.suspensionSpring = 0;
    r = tireSlips(in);
    EXPECT_FLOAT_EQ(r.tireFO.x, 0);
    EXPECT_FLOAT_EQ(r.tireFO.y, 0);
}

// The vehicle's formulas with no physics attached: drive torque per gear, the gear speed references,
// the automatic gearbox's choice, engine pitch, fuel burn, brake sums and wheel brake torque, the
// anti-lock pedal factor, the steer-angle law, terrain cell sampling, ground matching and the extra tyre
// forces. `RodoVehicleController` feeds them the state of its body and wheels; tests call them directly.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/vehicle/VehicleRecords.h"

namespace engine {
class Random;
}

namespace game::laws {

// ---- gearbox and torque -----------------------------------------------------------------------------

// Row of the gear tables for `gear` (entry 0 serves gears 0 and −1), within the table.
int gearRow(int gear);
// Low, shift-reference and top speeds of forward gear g (g ≥ 1; 0 and −1 use gear 1's row), km/h.
float gearLowSpeed(const TorqueAdjustmentClass& t, int gear);
float gearIdealSpeed(const TorqueAdjustmentClass& t, int gear);
float gearTopSpeed(const TorqueAdjustmentClass& t, int gear);

// clamp(1 + d − d·|gear|, 0.3, 1).
float gearFactor(float decreaseTorqueByGear, int gear);

// The demanded torque of one wheel before the lag: engineTorque × mass × pedal share × curve(KMh ÷ s).
// Reverse uses entry 0 (automatic: brake pedal drives backwards; manual: throttle drives backwards).
float torqueDemand(const TorqueAdjustmentClass& t, int gear, bool automaticGears, float verticalInput,
                   float KMh, float vehicleMass);

// The pedal threshold of the automatic gearbox.
float automaticPedalThreshold(bool isAI, bool keyboardScheme);

// What the automatic gearbox does this frame.
struct AutoGearsInput {
    int currentGear = 0;
    int numberOfGears = 7;
    float verticalInput = 0;
    float mediumRPM = 0;
    float KMh = 0;
    float threshold = 0.8f;  // automaticPedalThreshold
    bool keyboardScheme = true;
    bool changinGearsAuto = false;
};
struct AutoGearsResult {
    int gear = 0;             // the gear selected at once by steps 1–4
    int shiftTo = 0;          // 0: none; otherwise the target gear of a sequence started by step 5
    bool shiftIsUp = false;   // step 5 started an up-shift (the turbo whistle may sound)
    int throttleShiftTo = 0;  // 0: none; otherwise the target of step 6's up-shift
};
AutoGearsResult automaticGears(const TorqueAdjustmentClass& t, const AutoGearsInput& in);

// Engine pitch from speed and gear (steps 1 and 2 of the engine RPM work), 0.85 … S.
float enginePitch(const TorqueAdjustmentClass& t, float speedOfEngineSound, int gear, float KMh,
                  bool revvingWithoutDrive, bool automaticGears, float verticalInput);

// The engine RPM curve: pitch 0.85 → minRPM, S + 0.15 → maxRPM, zero end slopes.
engine::AnimationCurve rpmCurve(float minVehicleRPM, float maxVehicleRPM, float speedOfEngineSound);

// Litres burnt in `dt` at `pitch`.
float fuelBurn(float consumption, float pitch, float speedOfEngineSound, float dt);

// ---- brakes -----------------------------------------------------------------------------------------

enum class Driver { Nobody, AI, Player };

struct BrakeInput {
    Driver driver = Driver::Nobody;
    bool automaticGears = true;
    bool handBrakeTrue = false;
    int gear = 0;
    float verticalInput = 0;
    bool analogPedal = false;  // the player's pedal is a stick: the standstill hold lets go at 0.05
    float mediumRPM = 0;
    float KMh = 0;
    bool allMainWheelsGrounded = false;
    float vehicleMass = 2000;
};
struct BrakeSums {
    float sumHandBrake = 0;
    float sumFootBrake = 0;
    bool brakingAuto = false;
    bool isBraking = false;
};
BrakeSums brakeSums(const VehicleBrakesClass& brakes, const BrakeInput& in);

// The brake torque of one wheel after this step (steps 1–6 of a wheel's brake).
struct WheelBrakeInput {
    Driver driver = Driver::Nobody;
    float current = 0;  // the wheel's brake torque now
    bool wheelHandBrake = true;
    float sumHandBrake = 0;
    float sumFootBrake = 0;
    bool grounded = true;
    float wheelRPM = 0;
    float wheelRadius = 0.5f;
    float motorTorque = 0;
    float verticalInput = 0;
    float KMh = 0;
    float vehicleMass = 2000;
    float fixedDeltaTime = 0.02f;
};
float wheelBrakeTorque(const VehicleBrakesClass& brakes, const WheelBrakeInput& in);

// The anti-lock pedal factor b: positive brakes forward travel, negative backward travel.
float absPedalFactor(bool automaticGears, int gear, float verticalInput, float mediumRPM);
// Magnitude of the anti-lock body force (applied along −forward).
float absForce(float KMh, float vehicleMass, float ABSForce, float b, float absLerpFactor);

// ---- steering ---------------------------------------------------------------------------------------

struct SteerInput {
    engine::Vector3 velocity;  // body velocity, m/s
    engine::Vector3 forward{0, 0, 1};
    engine::Vector3 right{1, 0, 0};
    float maxAngle = 25;
    float steeringAssist = 0.5f;
    float steeringLimit = 0.4f;
};
// The steer angle in degrees for the steering position c (−1 … 1).
float steerAngle(const SteerInput& in, float c);

// A random pull in −0.1 … 0.1 that is never within −0.025 … 0.025.
float drawVolantDistortion(engine::Random& random);

// ---- ground -----------------------------------------------------------------------------------------

// The texture-map cell of `point` on a terrain, or none outside it (the far edges included).
struct TerrainCell {
    int x = 0;
    int z = 0;
};
std::optional<TerrainCell> terrainCell(const engine::Vector3& point, const engine::Vector3& terrainOrigin,
                                       const engine::Vector3& terrainSize, int alphamapWidth,
                                       int alphamapHeight);
// Index of the largest weight (first on ties, 0 when all are 0), −1 for no weights.
int dominantIndex(const std::vector<float>& weights);

// What the ground match needs to know about one wheel contact.
struct GroundContact {
    std::string tag;                 // tag of the touched collider's object
    const void* material = nullptr;  // identity of its shared physics material
    bool onKnownTerrain = false;     // the touched object is the known terrain's
    int dominantTexture = -1;        // dominant texture index at the point (when on it)
};
// Does an entry with these match fields match the contact under `mode` (0 Tag, 1 PhysicMaterial,
// 2 TerrainTextureIndices, 3 All)?
bool groundEntryMatches(int mode, const std::string& groundTag, const void* material,
                        const std::vector<int>& terrainTextureIndices, const GroundContact& contact);
// The first matching entry of a list of records with groundTag / physicMaterial / terrainTextureIndices.
template <class Entry>
const Entry* firstMatch(const std::vector<Entry>& entries, int mode, const GroundContact& contact) {
    for (const Entry& e : entries)
        if (groundEntryMatches(mode, e.groundTag, e.physicMaterial, e.terrainTextureIndices, contact))
            return &e;
    return nullptr;
}

// ---- tyre forces ------------------------------------------------------------------------------------

// (sideways, forward) contact velocity without its normal part, each rounded to 3 decimals.
engine::Vector2 wheelLocalVelocity(const engine::Vector3& pointVelocity, const engine::Vector3& normal,
                                   const engine::Vector3& sidewaysDir, const engine::Vector3& forwardDir);
// (sideways, forward) slope-holding force at low speed.
engine::Vector2 localSurfaceForce(const engine::Vector3& pointVelocity, const engine::Vector3& normal,
                                  const engine::Vector3& sidewaysDir, const engine::Vector3& forwardDir,
                                  float contactForce);

struct TireSlipInput {
    engine::Vector2 u;    // wheelLocalVelocity
    engine::Vector2 s;    // localSurfaceForce
    float bodySpeed = 0;  // |body velocity|, m/s
    float KMh = 0;
    int maxVelocityKMh = 200;
    float vehicleMass = 2000;
    float sidewaysSlip = 0;
    float verticalInput = 0;
    float steeringDemand = 0;  // volantDir_horizontalInput
    float suspensionSpring = 45000;
    float brakeTorque = 0;
    float contactForce = 0;
    float gravityY = -9.81f;
    float sprungMass = 0;
    float fixedDeltaTime = 0.02f;
    float localSurfaceForceFactor = 1;  // localSurfaceForce of the stabilisers
    float tireSlipsFactor = 1;
};
struct TireSlipResult {
    engine::Vector2 tireSL;
    engine::Vector2 tireFO;  // (lateral, longitudinal)
};
TireSlipResult tireSlips(const TireSlipInput& in);

// The physics step length used by the force formulas: 0.02 outside 0.0001 … 1.
float stepLength(float dt);

}  // namespace game::laws

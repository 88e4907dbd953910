// The configuration records of a drivable vehicle: torque and gearbox, wheels and tyre friction,
// suspension, brakes, engine settings, fuel, stability aids, wheel sub-stepping, steering, ground
// friction, damage and the automatic-driver interface. Each record is a plain aggregate whose defaults
// are those a vehicle gets when its scene data leaves a field out; the reflection lists below drive
// loading and saving, so their field names are the ones scene files use.
//
// Units: speeds in km/h, distances in metres, masses in kg, times in seconds, angles in degrees,
// forces and torques in the physics engine's units.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {
class GameObject;
class Transform;
class WheelCollider;
class PhysicMaterial;
}  // namespace engine

namespace game {

// Rows of the gear tables: `numberOfGears` can never exceed this.
inline constexpr int kMaxGears = 12;

// The default torque curve of table entry `entry` (0 serves first gear and reverse, g-1 serves gear g),
// over km/h ÷ speedOfGear.
engine::AnimationCurve defaultGearCurve(int entry);

// ---------------------------------------------------------------------------------------------------------
// Engine torque and gearbox (`_vehicleTorque`).
struct TorqueAdjustmentClass {
    int maxVelocityKMh = 200;            // km/h; above it no engine torque and a retarding tyre force
    int numberOfGears = 7;               // forward gears, 1 … kMaxGears
    float gearShiftTime = 0.4f;          // s
    float speedOfGear = 1.3f;            // scale of the gear speed tables and of the curves' speed axis
    float decreaseTorqueByGear = 0.05f;  // torque share lost per gear number
    float rpmAffectsTheTorque = 4.0f;    // extra torque built by revving without drive; ≤ 0.25 disables
    std::array<engine::AnimationCurve, kMaxGears> gearsArray = defaultGearsArray();
    std::array<int, kMaxGears> minVelocityGears = {0, 15, 35, 55, 75, 95, 115, 135, 155, 175, 195, 215};
    std::array<int, kMaxGears> idealVelocityGears = {20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240};
    std::array<int, kMaxGears> maxVelocityGears = {45, 65, 85, 105, 125, 145, 165, 185, 205, 225, 245, 265};
    float engineTorque = 1.0f;        // drive torque = engineTorque × mass × curve × pedal
    float speedEngineTorque = 0.75f;  // 1/s, rate at which delivered torque follows the demand

    static std::array<engine::AnimationCurve, kMaxGears> defaultGearsArray();
};

// ---------------------------------------------------------------------------------------------------------
// Tyre friction curves.
struct FrictionFWClass {
    float ExtremumSlip = 1.0f;
    float ExtremumValue = 1.5f;
    float AsymptoteSlip = 1.5f;
    float AsymptoteValue = 1.0f;
};

struct FrictionSWClass {
    float ExtremumSlip = 0.2f;
    float ExtremumValue = 1.0f;
    float AsymptoteSlip = 0.5f;
    float AsymptoteValue = 0.75f;
};

struct WheelFrictionClass {
    FrictionFWClass ForwardFriction;
    FrictionSWClass SidewaysFriction;
};

// One wheel of the vehicle.
struct WheelClass {
    enum class WheelPosition { Right = 0, Left = 1 };

    engine::Transform* wheelMesh = nullptr;          // visual wheel, moved to the collider's pose
    engine::WheelCollider* wheelCollider = nullptr;  // the physics wheel
    bool wheelDrive = true;
    bool wheelHandBrake = true;
    float torqueFactor = 1.0f;
    float skidMarkShift = 0.0f;                          // m, lateral offset of the skid mark
    WheelPosition wheelPosition = WheelPosition::Right;  // side of an extra wheel for the differential
    bool wheelTurn = false;
    bool reverseTurn = false;
    float angleFactor = 1.0f;
    bool useCustomFriction = false;
    WheelFrictionClass adjustCustomFriction;
    bool useCustomBrandWidth = false;
    float customBrandWidth = 0.3f;  // m
    // Run time.
    engine::Vector3 wheelWorldPosition;
    engine::GameObject* rendSKDmarks = nullptr;  // this wheel's skid mark mesh object
    bool generateSkidBool = false;
    float wheelColliderRPM = 0.0f;
    float forwardSkid = 0.0f;
    float sidewaysSkid = 0.0f;
    // The pose last written to `wheelMesh`, and the mesh's world stamp right after (not saved).
    struct MeshPose {
        const engine::Transform* mesh = nullptr;
        uint64_t stamp = 0;
        engine::Vector3 position;
        engine::Quaternion rotation;
    } meshPose;
};

// The wheels (`_wheels`).
struct VehicleWheelsClass {
    int wheelMass = 150;  // kg
    float differentialInfluence = 1.0f;
    bool setFrictionByCode = true;
    WheelFrictionClass defaultFriction;
    WheelClass rightFrontWheel;
    WheelClass leftFrontWheel;
    WheelClass rightRearWheel;
    WheelClass leftRearWheel;
    std::vector<WheelClass> extraWheels;
};

// ---------------------------------------------------------------------------------------------------------
// Suspension (`_suspension`).
struct SuspensionAdjustmentClass {
    float forceAppPointDistance = 0.0f;       // m, up from the wheel's base
    int suspensionHardness = 45000;           // spring rate
    int suspensionSwing = 2500;               // damper rate
    float vehicleStartHeight = 0.25f;         // m, suspension travel at start
    std::vector<float> vehicleCustomHeights;  // m, selectable travels
    // Run time.
    float constVehicleHeightStart = 0.0f;
    int indexCustomSuspensionHeight = 0;
};

// Brakes (`_brakes`).
struct VehicleBrakesClass {
    bool ABS = true;
    float ABSForce = 0.125f;
    bool handBrakeLock = true;
    bool brakingWithLowRpm = true;
    bool brakeOnExitingTheVehicle = true;
    float speedFactorEngineBrake = 1.0f;
    float forceEngineBrake = 1.5f;
    float vehicleBrakingForce = 0.6f;  // brake torque = this × mass × pedal
    bool brakeSlowly = false;
    float speedBrakeSlowly = 1.0f;
};

// Engine and body settings (`_vehicleSettings`).
struct VehicleAdjustmentClass {
    int vehicleMass = 2000;  // kg
    bool startOn = true;
    bool startBraking = false;
    bool turnOnWhenAccelerating = true;
    float delayToStartTheEngine = 1.5f;  // s
    int minVehicleRPM = 850;
    int maxVehicleRPM = 7000;
    float vehicleRPMValue = 0.0f;     // run time: displayed RPM
    engine::AnimationCurve rpmCurve;  // built at start: engine pitch → RPM
    engine::GameObject* internalPlayerMesh = nullptr;
};

// Fuel (`_fuel`).
struct FuelAdjustmentClass {
    bool infinityFuel = true;
    int capacityInLiters = 50;
    int startingFuel = 50;
    float consumption = 0.2f;
};

// Stability aids (`_vehiclePhysicStabilizers`).
struct VehiclePhysicsStabilizersClass {
    engine::Transform* centerOfMass = nullptr;
    float downForceAngleFactor = 0.2f;
    float vehicleDownForce = 1.0f;
    float antiRollForce = 3.5f;
    float stabilizeSlippage = 0.0f;
    float stabilizeAngularVelocity = 0.0f;
    float rigidbodyMaxDrag = 0.025f;
    float airDrag = 0.3f;
    float airRotation = 0.5f;
    bool stabilizeTireSlips = true;
    float tireSlipsFactor = 1.0f;
    float helpToTurn = 0.1f;
    float helpToStraightenOut = 0.1f;
    float localSurfaceForce = 1.0f;
    float extraGravity = 1.0f;
};

// Wheel sub-stepping (`substeps`), handed unchanged to the physics engine.
struct VehicleSubstepsClass {
    int speedThreshold = 1000;
    int stepsBelowThreshold = 30;
    int stepsAboveThreshold = 30;
};

// Steering (`_steeringWheel`).
struct VolantSettingsClass {
    enum class SelectRotation { RotationInY = 0, RotationInZ = 1 };

    float steeringWheelSpeed = 1.75f;  // input units per second
    float maxAngle = 25.0f;            // degrees
    bool keepRotated = false;
    SelectRotation rotationType = SelectRotation::RotationInZ;
    engine::GameObject* steeringWheelObject = nullptr;
    float numberOfTurns = 0.75f;
    bool invertRotation = false;
    float steeringAssist = 0.5f;
    float steeringLimit = 0.4f;
    bool useLerp = false;
};

// ---------------------------------------------------------------------------------------------------------
// Ground friction (`_groundFriction`).
struct GroundFrictionSubClass {
    std::string name;
    std::string groundTag;
    engine::PhysicMaterial* physicMaterial = nullptr;
    std::vector<int> terrainTextureIndices;
    float forwardFriction = 1.0f;
    float sidewaysFriction = 1.0f;
    float torqueInThisGround = 1.0f;
};

struct GroundFrictionClass {
    float standardForwardFriction = 1.5f;
    float standardSideFriction = 0.8f;
    std::vector<GroundFrictionSubClass> grounds;
};

// ---------------------------------------------------------------------------------------------------------
// Damage (`_damage`).
struct DeformMeshClass {
    std::vector<engine::GameObject*> meshes;  // objects carrying the deformable meshes
    float hitDamage = 0.2f;
    float areaOfDeformation = 0.5f;
    bool warpToTheCenter = true;
};

struct VehicleDamageClass {
    bool enableDamage = true;
    float damageSupported = 350.0f;
    bool affectTorque = false;
    bool affectVolant = false;
    DeformMeshClass deformMesh;
};

// The interface to an automatic driver (`_AISettings`).
struct VehicleAISettings {
    bool _enableTheUseOfAI = false;
    bool AIIsActive = true;
    bool _AIisInControl = false;
    float _AIVerticalInput = 0.0f;
    float _AIHorizontalInput = 0.0f;
    float vehicleMaxSteerAngle = 0.0f;
};

// ---------------------------------------------------------------------------------------------------------
// Reflection. The functions are defined in VehicleRecords.cpp so this header needs no physics types.
void rvDescribe(engine::RecordBuilder<TorqueAdjustmentClass>& b, TorqueAdjustmentClass*);
void rvDescribe(engine::RecordBuilder<FrictionFWClass>& b, FrictionFWClass*);
void rvDescribe(engine::RecordBuilder<FrictionSWClass>& b, FrictionSWClass*);
void rvDescribe(engine::RecordBuilder<WheelFrictionClass>& b, WheelFrictionClass*);
void rvDescribe(engine::RecordBuilder<WheelClass>& b, WheelClass*);
void rvDescribe(engine::RecordBuilder<VehicleWheelsClass>& b, VehicleWheelsClass*);
void rvDescribe(engine::RecordBuilder<SuspensionAdjustmentClass>& b, SuspensionAdjustmentClass*);
void rvDescribe(engine::RecordBuilder<VehicleBrakesClass>& b, VehicleBrakesClass*);
void rvDescribe(engine::RecordBuilder<VehicleAdjustmentClass>& b, VehicleAdjustmentClass*);
void rvDescribe(engine::RecordBuilder<FuelAdjustmentClass>& b, FuelAdjustmentClass*);
void rvDescribe(engine::RecordBuilder<VehiclePhysicsStabilizersClass>& b, VehiclePhysicsStabilizersClass*);
void rvDescribe(engine::RecordBuilder<VehicleSubstepsClass>& b, VehicleSubstepsClass*);
void rvDescribe(engine::RecordBuilder<VolantSettingsClass>& b, VolantSettingsClass*);
void rvDescribe(engine::RecordBuilder<GroundFrictionSubClass>& b, GroundFrictionSubClass*);
void rvDescribe(engine::RecordBuilder<GroundFrictionClass>& b, GroundFrictionClass*);
void rvDescribe(engine::RecordBuilder<DeformMeshClass>& b, DeformMeshClass*);
void rvDescribe(engine::RecordBuilder<VehicleDamageClass>& b, VehicleDamageClass*);
void rvDescribe(engine::RecordBuilder<VehicleAISettings>& b, VehicleAISettings*);

RV_DESCRIBE_ENUM(WheelClass::WheelPosition) {
    RV_VALUE(Right);
    RV_VALUE(Left);
}
RV_DESCRIBE_ENUM(VolantSettingsClass::SelectRotation) {
    RV_VALUE(RotationInY);
    RV_VALUE(RotationInZ);
}

}  // namespace game

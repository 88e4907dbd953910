// The drivable vehicle: one component on the vehicle's root object, next to its rigid body, with four main
// wheel colliders and any number of extra wheels below it. It registers with the scene controller when
// enabled, sets up the body and the wheels at start, and is driven by the player (through the scene
// controller copying the control values in), by an automatic driver (through `_AISettings`) or by nobody.
//
// Work is split as the engine contract asks: the frame step samples speeds, runs the starter, gearbox,
// engine RPM and fuel; the physics step computes steering, engine braking, stability aids, ground
// friction, drive torque, brakes and tyre forces; the after-frame step drives skid marks and cameras.
// Presentation (sounds, lights, particles, gauges, skid marks, cameras, dents) is reached through the
// `VehiclePresentation` seams, which do nothing until a presentation is installed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/PresentationRecords.h"
#include "game/vehicle/VehiclePresentation.h"
#include "game/vehicle/VehicleRecords.h"

namespace engine {
class Rigidbody;
class Terrain;
class Collider;
}  // namespace engine

namespace game {

class VehicleSceneLink;

class RodoVehicleController : public engine::Component {
    RV_COMPONENT(RodoVehicleController)
  public:
    enum class ControlState { isNull = 0, isAI = 1, isPlayer = 2 };
    enum class GroundDetectionMode { Tag = 0, PhysicMaterial = 1, TerrainTextureIndices = 2, All = 3 };

    RodoVehicleController();
    ~RodoVehicleController() override;

    // ---- gearbox mode
    bool automaticGears = true;

    // ---- records
    VehicleSubstepsClass substeps;
    std::vector<engine::GameObject*> doorPosition;
    VehicleCamerasClass _cameras;
    TorqueAdjustmentClass _vehicleTorque;
    SuspensionAdjustmentClass _suspension;
    VehiclePhysicsStabilizersClass _vehiclePhysicStabilizers;
    VehicleBrakesClass _brakes;
    VehicleAdjustmentClass _vehicleSettings;
    VolantSettingsClass _steeringWheel;
    FuelAdjustmentClass _fuel;
    VehicleDamageClass _damage;
    VehicleWheelsClass _wheels;
    VehicleLightsClass _lights;
    VehicleSoundsClass _sounds;
    VehicleParticlesClass _particles;
    SpeedometerAndOthersClass _speedometer;

    // ---- ground
    GroundDetectionMode _groundDetection = GroundDetectionMode::All;
    engine::Terrain* activeTerrain_optional = nullptr;
    VehicleGroundSoundsClass _groundSounds;
    GroundFrictionClass _groundFriction;
    std::vector<DustParticleClass> _groundParticles;
    VehicleSkidMarksClass _skidMarks;

    // ---- automatic driver
    VehicleAISettings _AISettings;

    // ---- assets
    std::string skidMarksShader;                      // shader name; empty: no skid marks
    engine::GameObject* wheelDustParticle = nullptr;  // particle template object
    std::string _mainSceneControl;  // template copied when the scene has no scene controller

    // ---- inputs (written by the scene controller or the automatic driver)
    float verticalInput = 0;    // −1 … 1: throttle positive, brake/reverse negative
    float horizontalInput = 0;  // −1 … 1: positive to the right
    float mouseXInput = 0;
    float mouseYInput = 0;
    float mouseScrollWheelInput = 0;
    // verticalInput comes from an analog control (a controller's stick) rather than keys or touch
    // buttons: the player's pedal then counts from the first few per cent of travel, as the automatic
    // driver's does, instead of the keys' thresholds.
    bool analogPedal = false;

    // ---- flags
    bool _error = false;
    bool changinGearsAuto = false;
    bool brakingAuto = false;
    bool colliding = false;
    bool windLoop = false;
    bool boolTimeAirBrake = false;
    bool loopBlinkersOn = false;
    bool enableLightsOnStart = false;
    bool enableDamageOnStart = false;
    bool enableSkidMarksOnStart = false;
    bool enableParticlesOnStart = false;

    // ---- drivetrain and steering state
    float mediumRPM = 0;
    float volantDir_horizontalInput = 0;
    float angleSteeringClamp = 0;
    float finalAngleDegress = 0;
    float angleVolantIntern = 0;
    float volantStartRotation = 0;
    float previousRotation = 0;
    float volantDistortion = 0;
    float lastKnownTorque = 0;
    float pitchAUDforRPM = 1;
    float speedLerpSound = 5;
    float vehicleScale = 1;
    float rpmTorqueFactor = 0;
    float fixedDeltaTime = 0.02f;

    // ---- gauges, lights, wheel impact sounds
    float rpmFactorSpeedometerModel1 = 0;
    engine::Vector3 speedPointerStartRotation;
    engine::Vector3 rpmPointerStartRotation;
    engine::Vector3 fuelPointerStartRotation;
    float intensityFlashingL = 0;
    float brakeLightIntensityParameter = 0;
    float intensitySirenL = 0;
    float lastRightFrontPositionY = 0;
    float lastLeftFrontPositionY = 0;
    float lastRightRearPositionY = 0;
    float lastLeftRearPositionY = 0;
    float sensImpactFR = 0;
    float sensImpactFL = 0;
    float sensImpactRR = 0;
    float sensImpactRL = 0;

    // ---- engine brake
    float currentEngineBrakeLerpValue = 0;

    // ---- sound and light arrays
    std::vector<float> lastPositionYExtraWheels;
    std::vector<float> sensImpactExtraWheels;
    std::vector<float> headlightsRange;
    std::vector<engine::GameObject*> wheelEmitterSoundX;
    std::vector<engine::GameObject*> wheelBlockSoundX;
    std::vector<engine::GameObject*> wheelEmitterSoundXSkid;
    std::vector<engine::GameObject*> wheelBlockSoundXSkid;
    std::vector<float> forwardTempSKid;
    std::vector<float> forwardHandBrakeSKid;

    // ---- physics
    engine::Rigidbody* rodo_Rigidbody = nullptr;
    engine::GameObject* engineSoundAUD = nullptr;  // audio source objects, created by the sound set-up
    engine::GameObject* beepSoundAUD = nullptr;
    engine::GameObject* hornSoundAUD = nullptr;
    engine::GameObject* windSoundAUD = nullptr;
    engine::GameObject* airBrakeSoundAUD = nullptr;
    engine::GameObject* handBrakeSoundAUD = nullptr;
    engine::GameObject* collisionSoundAUD = nullptr;
    bool handBrakeSoundWasPlayed = false;
    std::vector<engine::WheelCollider*> wheelColliderList;
    engine::Vector2 tireSL;
    engine::Vector2 tireFO;
    engine::WheelHit tempWheelHit;  // scratch contact of the wheel being processed (not scene data)
    float inclinationFactorForcesDown = 1;
    float downForceUpdate = 0;  // the smoothed down force of the last step
    bool isBraking = false;
    float absLerpFactor = 0;
    float reverseForceTimer = 0;
    bool wheelFDIsGrounded = false;
    bool wheelFEIsGrounded = false;
    bool wheelTDIsGrounded = false;
    bool wheelTEIsGrounded = false;
    int groundedWheels = 0;

    // ---- skid mark buffers
    std::vector<int> currentIndexes;
    std::vector<engine::Vector3> lastPoint;
    int CacheSize = 2400;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Color> colors;
    std::vector<engine::Vector2> uv;
    std::vector<int> tris;

    // ---- terrain sampling
    engine::Terrain* terrainData = nullptr;
    std::vector<float> terrainCompositionArray;
    std::vector<float> alphaMaps;
    std::vector<float> terrainCompositionMix;

    // ---- cameras
    int cameraTypeIndice = 0;
    int indexCamera = 0;
    bool changeTypeCamera = false;

    // ---- damage accumulation
    int rodo_sumImpactCount = 0;
    float rodo_lastImpactTime = 0;
    engine::Vector3 rodo_sumImpactPosition;
    engine::Vector3 rodo_sumImpactVelocity;

    // ---- public state
    float KMh = 0;
    int currentGear = 0;
    bool handBrakeTrue = false;
    float vehicleLife = 0;
    float currentFuelLiters = 0;
    bool hornIsOn = false;
    bool youCanCall = true;
    bool theEngineIsRunning = false;
    bool enableEngineSound = false;
    bool changinGears = false;
    bool lowLightOn = false;
    bool highLightOn = false;
    float brakeLightsIntensity = 0;
    bool headlightsOn = false;
    bool disableBlinkers1 = false;
    bool disableBlinkers2 = false;
    bool alertOn = false;
    bool rightBlinkersOn = false;
    bool leftBlinkersOn = false;
    bool extraLightsOn = false;
    bool rodovs_useMainLights = false;
    bool rodovs_useHeadLights = false;
    bool rodovs_useExtraLights = false;
    bool rodovs_useWarningOrFlashingLights = false;

    // ---- control and saving
    ControlState _vehicleState = ControlState::isNull;
    VehicleSceneLink* _sceneController = nullptr;
    std::string NomeParaSalvar;  // preference key of this vehicle's fuel
    int TempoParaSalvar = 5;     // s between fuel saves

    // ---- operations
    // Hands the vehicle to the player (true) or to the automatic driver (false).
    void EnterInVehicle(bool isPlayer);
    void ExitTheVehicle();
    void SaveFuel();
    // The engine start (true) or stop (false) sequence. Callers check `youCanCall` and the fuel first.
    void StartEngineSequence(bool startEngine);
    // What the start key, the start button and the throttle do: when the starter is free, the engine is
    // off and there is fuel, allow the engine sound, set its pitch to 0.5 and run the start sequence.
    // Returns whether the sequence was started.
    bool TryStartEngine();
    // A timed manual shift to `gear`; refused while another manual shift runs or when out of range.
    void ChangeGears(int gear);
    // Activates camera `nextIndex` (−1: all off).
    void EnableCameras(int nextIndex);
    int cameraCount() const { return static_cast<int>(_cameras.vehicleCameras.size()); }

    // Steps of the frame and physics work (public so tests and benchmarks can run them one by one).
    void DiscoverAverageRpm();
    void AutomaticGears();
    void VehicleRPMFunction();
    void FuelManager();
    void StabilizeMotorBrakeForce();
    void ApplyTorque();
    float VehicleTorque(engine::WheelCollider* wheelCollider, float torqueInfluence);
    void Brakes();
    void ApplyBrakeInWheels(engine::WheelCollider* wheelCollider, bool handBrake, float sumHandBrake,
                            float sumFootBrake);
    void VehicleSteeringWheel();
    float SteerAngleOptimized(float clampHorizontalInput);
    void SetGeneralSuspensionHeight();
    void UpdateWheelMeshes();
    void StabilizeVehicleRollForces();
    void StabilizeVehicleRotation();
    void StabilizeAngularRotation();
    void StabilizeAirRotation();
    int GetDominantTerrainTextureInWorldPosition(const engine::Vector3& point);
    // The texture layer weights of `terrain` at `point`; empty outside it or without a terrain.
    std::vector<float> TerrainComposition(const engine::Vector3& point, engine::Terrain* terrain);
    // Writes both friction curves of a wheel at start: the given custom values when useCustomFriction,
    // else the vehicle's default friction; stiffness from the standard ground frictions.
    void SetWheelColliderFrictionOnStart(engine::WheelCollider* collider, bool useCustomFriction,
                                         float forwardExtremumSlip, float forwardExtremumValue,
                                         float forwardAsymptoteSlip, float forwardAsymptoteValue,
                                         float sidewaysExtremumSlip, float sidewaysExtremumValue,
                                         float sidewaysAsymptoteSlip, float sidewaysAsymptoteValue);
    void SetWheelForces(engine::WheelCollider* collider);
    // The extra tyre forces' inputs for one wheel contact; TireSlips sets tireSL and tireFO.
    void TireSlips(engine::WheelCollider* collider, const engine::WheelHit& contact);
    engine::Vector2 WheelLocalVelocity(const engine::WheelHit& contact);
    engine::Vector2 LocalSurfaceForce(const engine::WheelHit& contact);

    // The first ground entry that matches the contact, or null.
    const GroundFrictionSubClass* matchGround(const engine::WheelHit& hit);

    // The presentation seams; the base does nothing. The vehicle owns what is installed.
    void setPresentation(std::unique_ptr<VehiclePresentation> p);
    VehiclePresentation& presentation() { return *presentation_; }

    // Number of automatic shift sequences running now (each ends by setting its gear).
    int pendingAutoShifts() const { return pendingAutoShifts_; }

    // The vehicle stands still and its body sleeps: its physics steps cost next to nothing, and nothing
    // of it moves until a control, a hit or the ground under it wakes it.
    bool isAsleep() const;

    // ---- engine hooks
    void onEnable() override;
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onAfterFrame() override;
    void onDisable() override;
    void onDestroy() override;
    void onCollisionEnter(const engine::Collision& c) override;
    void onCollisionStay(const engine::Collision& c) override;
    void onCollisionExit(const engine::Collision& c) override;

  private:
    engine::Coroutine engineSequence(bool startEngine);
    engine::Coroutine changeGearsSequence(int gear);
    engine::Coroutine TimeAutoGears(int gear, float changeGearTime, float waitingTime);
    void findSceneController();
    void setValues();
    void wheelSetUp();
    void aiUpdate();
    void frictionPerGround(engine::WheelCollider* collider);
    void speedDependentDrag();
    void extraGravityAndDownForce();
    void coastingResistance();
    void antiLockForce();
    void readWheelContacts();
    void applySubsteps();
    // Whether the vehicle stands still with nothing about to move it: no drive, a brake held, the
    // steering as it was and next to no speed or turn. Its steady aids then let its body fall asleep.
    bool standingStill() const;
    // Wakes the body when the gear, the hand brake or who drives changed since the last step.
    void wakeOnControlChange();
    bool isDriven() const {
        return _vehicleState == ControlState::isAI || _vehicleState == ControlState::isPlayer;
    }
    // Calls `f` on the four main wheels (right front, left front, right rear, left rear), then the extra
    // wheels. No list is built: several of its users run on every step.
    template <class F>
    void forEachWheel(F&& f) {
        f(_wheels.rightFrontWheel);
        f(_wheels.leftFrontWheel);
        f(_wheels.rightRearWheel);
        f(_wheels.leftRearWheel);
        for (WheelClass& w : _wheels.extraWheels) f(w);
    }
    void frictionOnStart(WheelClass& wheel);
    void checkSetUp();

    std::unique_ptr<VehiclePresentation> presentation_;
    int pendingAutoShifts_ = 0;
    int pendingThrottleUpShiftGear_ = 0;  // target gear of a running throttle up-shift, 0 when none
    bool fuelSaving_ = true;              // false when the vehicle has no fuel key
    // The tank's level in double: a frame's burn at idle is below a float's step at 300 litres, so
    // subtracting it from `currentFuelLiters` itself would round most frames away.
    double fuelLitersExact_ = 0;
    // The controls as of the last physics step, to wake a sleeping body when they change.
    int steppedGear_ = 0;
    bool steppedHandBrake_ = false;
    ControlState steppedState_ = ControlState::isNull;
    float steppedSteer_ = 0;
};

void rvDescribe(engine::RecordBuilder<RodoVehicleController>& b, RodoVehicleController*);

RV_DESCRIBE_ENUM(RodoVehicleController::ControlState) {
    RV_VALUE(isNull);
    RV_VALUE(isAI);
    RV_VALUE(isPlayer);
}
RV_DESCRIBE_ENUM(RodoVehicleController::GroundDetectionMode) {
    RV_VALUE(Tag);
    RV_VALUE(PhysicMaterial);
    RV_VALUE(TerrainTextureIndices);
    RV_VALUE(All);
}

}  // namespace game

RV_EXTERN_TYPE(game::RodoVehicleController)

// The presentation records a vehicle carries: cameras, lights, sounds, particles, gauges, skid marks and
// the per-surface sound and dust entries. They are scene data of the vehicle today; the simulation reads
// a few of them (the light, particle and skid-mark switches, the engine-sound pitch range and the turbo
// whistle), and the presentation components will read the rest.
//
// References to engine objects whose component types are not part of the engine yet (clips, audio
// sources, lights, particle systems, text elements, gauge panels) name the scene object that carries them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {
// Declared only by name, which is enough because the records hold just pointers to them.
class GameObject;
class PhysicMaterial;
}  // namespace engine

namespace game {

// ---------------------------------------------------------------------------------------------------------
// Cameras (`_cameras`).
struct CameraTypeClass {
    // The numbers are written out, so reordering the entries cannot change what a number means. A
    // new mode also needs an RV_VALUE line in the enum's description below.
    enum class RotType {
        LookAtThePlayer = 0,
        FirstPerson = 1,
        FollowPlayer = 2,
        Orbital = 3,
        Stop = 4,
        StraightStop = 5,
        OrbitalThatFollows = 6,
        Cab_StyleCamera = 7,
        FixedCamera = 8,
    };
    // The record does not own this object: copying or destroying the record leaves it alone.
    // EnableCameras skips an entry whose camera is null or no longer alive.
    engine::GameObject* _camera = nullptr;
    RotType rotationType = RotType::LookAtThePlayer;
    float volume = 1.0f;
    bool internalCamera = false;
};

// Has the same automatic movement settings as FirstPersonCameraSettingsClass, defaults included
// (2, 4 and 7), but as separate copies, so tuning one view leaves the other unchanged.
struct CabStyleCameraCameraSettingsClass {
    float sensibility = 7.0f;
    float Cab_CameraShift = 0.55f;
    bool enableAutomaticMovement = true;
    float displacementSpeed = 2.0f;
    // Both limits are whole numbers, so a fraction assigned in code is cut off: 4.5 becomes 4.
    int maxHorizontalDisplacement = 4;
    int maxVerticalDisplacement = 7;
};

struct FirstPersonCameraSettingsClass {
    float sensibility = 10.0f;
    float horizontalAngle = 65.0f;
    float verticalAngle = 20.0f;
    bool enableAutomaticMovement = true;
    float displacementSpeed = 2.0f;
    int maxHorizontalDisplacement = 4;
    int maxVerticalDisplacement = 7;
};

struct FollowPlayerCameraSettingsClass {
    float displacementSpeed = 12.0f;
    bool customLookAt = false;
};

// The distances form a range, 5 to 500 by default; keep minDistance at or below maxDistance when
// changing either.
struct OrbitalCameraSettingsClass {
    float sensibility = 0.8f;
    float speedScrool = 1.0f;
    float speedYAxis = 0.5f;
    float minDistance = 5.0f;
    float maxDistance = 500.0f;
    bool invertRotationJoystick = true;
};

// Describes a box by its lowest and highest position per axis: by default 10000 long in X and Z
// and 2000 in Y. Each minimum has to stay at or below its maximum.
struct LimitsMoveFixedCameraClass {
    // Off by default, so filling in the box is not enough; this has to be set too.
    bool useLimits = false;
    float minPosX = -5000.0f;
    float maxPosX = 5000.0f;
    float minPosY = -1000.0f;
    float maxPosY = 1000.0f;
    float minPosZ = -5000.0f;
    float maxPosZ = 5000.0f;
};

// Each axis has its own freeze flag. By default only Y is frozen, which leaves X and Z free.
struct FixedCameraSettingsClass {
    // A separate enum from CameraTypeClass::RotType, although LookAtThePlayer is 0 in both; being
    // scoped, the two cannot be mixed without a cast.
    enum class RotType { LookAtThePlayer = 0, FixedWithinTheLimits = 1, FixedInTheInitialRotation = 2 };
    float moveSpeed = 5.0f;
    bool freezeMovX = false;
    bool freezeMovY = true;
    bool freezeMovZ = false;
    LimitsMoveFixedCameraClass limits;
    RotType rotationType = RotType::FixedInTheInitialRotation;
    float fixRotationX = 30.0f;
    float fixRotationY = 0.0f;
    float fixRotationZ = 0.0f;
};

// One set of settings for the whole vehicle. A camera entry carries only its object, mode, volume
// and internal flag, so two orbital cameras share orbitalCamera.
struct CameraSettingsClass {
    enum class CollisionDetectionMode { NotDetect = 0, Linecast = 1, RayCastAll = 2 };
    engine::GameObject* optionalTarget = nullptr;
    bool setNearByCode = true;
    // Windows headers define `near` as an empty macro, so keep them from being included ahead of
    // this header, where they would break this member.
    float near = 0.03f;
    float impactTremor = 0.1f;
    CollisionDetectionMode collilsionDetection = CollisionDetectionMode::RayCastAll;
    bool setLayersAutomatically = true;
    CabStyleCameraCameraSettingsClass Cab_StyleCamera;
    FollowPlayerCameraSettingsClass followPlayerCamera;
    FirstPersonCameraSettingsClass firstPersonCamera;
    OrbitalCameraSettingsClass orbitalCamera;
    FixedCameraSettingsClass fixedCamera;
};

struct VehicleCamerasClass {
    // The position in this list is the camera's number: indexCamera starts at 0, and EnableCameras
    // compares each position with the wanted one. Reordering the list changes which view a player
    // gets first.
    std::vector<CameraTypeClass> vehicleCameras;
    CameraSettingsClass cameraSettings;
};

// ---------------------------------------------------------------------------------------------------------
// Lights (`_lights`). Light sources and lamp models are scene objects.
struct MainLightClass {
    int renderMode = 1;
    bool shadow = false;
    engine::Color color{1, 1, 1, 1};
    float intensity = 3.0f;
    std::vector<engine::GameObject*> lights;
    // The lit lamp has a model for each of two levels, while both share the one unlit model.
    engine::GameObject* meshesLightOn_low = nullptr;
    engine::GameObject* meshesLightOn_high = nullptr;
    engine::GameObject* meshesLightOff = nullptr;
};

struct HeadlightsClass {
    int renderMode = 1;
    bool shadow = false;
    // Red is halved, giving a cyan tint where the main lights are white.
    engine::Color color{0.5f, 1, 1, 1};
    float intensity = 3.0f;
    std::vector<engine::GameObject*> lights;
    engine::GameObject* meshesLightOn = nullptr;
    engine::GameObject* meshesLightOff = nullptr;
};

struct BrakeLightClass {
    int renderMode = 1;
    bool shadow = false;
    engine::Color color{1, 0, 0, 1};
    float intensity = 3.0f;
    std::vector<engine::GameObject*> lights;
    // Lists, unlike the single models of the main lights and headlights, so several lamp models
    // can belong to the brake lights.
    std::vector<engine::GameObject*> meshesLightOn;
    std::vector<engine::GameObject*> meshesLightOff;
};

struct ReverseGearLightClass {
    int renderMode = 1;
    bool shadow = false;
    engine::Color color{1, 1, 1, 1};
    float intensity = 1.5f;
    std::vector<engine::GameObject*> lights;
    std::vector<engine::GameObject*> meshesLightOn;
    std::vector<engine::GameObject*> meshesLightOff;
};

// One side's lamps only. Color, intensity and speed live in FlashingLightClass, so the sides can
// be lit separately and still share their look and pace.
struct FlashingLightTypeClass {
    std::vector<engine::GameObject*> light;
    std::vector<engine::GameObject*> meshesLightOn;
    std::vector<engine::GameObject*> meshesLightOff;
};

struct FlashingLightClass {
    int renderMode = 1;
    bool shadow = false;
    engine::Color color{1, 0.5f, 0, 1};
    float intensity = 2.0f;
    float speed = 3.8f;
    FlashingLightTypeClass rightFlashingLight;
    FlashingLightTypeClass leftFlashingLight;
};

struct ExtraLightsClass {
    enum class TipoLuz { Continnous = 0, Siren = 1 };
    int renderMode = 1;
    bool shadow = false;
    engine::Color color{1, 1, 1, 1};
    float intensity = 3.0f;
    float speed = 4.0f;
    // A plain int, so the compiler also accepts values outside the three listed; the effect below
    // is a scoped enum and does not.
    int lightType = 2;  // 0 spot, 1 directional, 2 point
    TipoLuz lightEffect = TipoLuz::Continnous;
    std::vector<engine::GameObject*> lights;
    engine::GameObject* meshesLightOn = nullptr;
    engine::GameObject* meshesLightOff = nullptr;
};

struct VehicleLightsClass {
    // Copied into enableLightsOnStart when the vehicle starts; changing it afterwards does not
    // affect the test in onFrame.
    bool enableLights = true;
    MainLightClass mainLights;
    BrakeLightClass brakeLights;
    ReverseGearLightClass reverseGearLights;
    FlashingLightClass flashingLights;
    HeadlightsClass headlights;
    ExtraLightsClass extraLights;
};

// ---------------------------------------------------------------------------------------------------------
// Sounds (`_sounds`, `_groundSounds`). Clips and sources are scene objects carrying them.
struct VehicleSoundsClass {
    // Also shapes the engine's RPM curve: RodoVehicleController::setValues passes it to
    // laws::rpmCurve together with the RPM limits.
    float speedOfEngineSound = 3.5f;
    float volumeOfTheEngineSound = 1.0f;
    engine::GameObject* engineSound = nullptr;
    engine::GameObject* blinkingSound = nullptr;
    engine::GameObject* hornSound = nullptr;
    engine::GameObject* reverseSirenSound = nullptr;
    engine::GameObject* handBrakeSound = nullptr;
    std::vector<engine::GameObject*> collisionSounds;
    float volumeCollisionSounds = 0.5f;
    engine::GameObject* wheelImpactSound = nullptr;
    float sensibilityWheelImpact = 0.175f;
    float volumeWheelImpact = 0.25f;
    engine::GameObject* windSound = nullptr;
    float sensibilityWindSound = 0.007f;
    engine::GameObject* airBrakeSound = nullptr;
    float volumeAirBrakeSound = 0.75f;
    engine::GameObject* PenteTurbina = nullptr;
    // Overwritten when the vehicle starts by the stored PenteTurbina setting, where 1 means true,
    // so a value set in the scene does not last.
    bool PodePenteTurbina = false;
};

struct GroundSoundsClass {
    std::string name;
    engine::GameObject* skiddingSound = nullptr;
    float volumeSkid = 0.8f;
    engine::GameObject* groundSound = nullptr;
    float volumeSound = 0.15f;
    // Tag, physics material and terrain texture indices identify the surface this entry is for, in
    // the same form as in DustParticleClass and OtherGroundClass.
    std::string groundTag;
    engine::PhysicMaterial* physicMaterial = nullptr;
    std::vector<int> terrainTextureIndices;
};

// The standard sound and volume stand outside the list, so they are there even when no surface has
// an entry of its own.
struct VehicleGroundSoundsClass {
    engine::GameObject* standardSkidSound = nullptr;
    float standardSkidVolume = 0.9f;
    std::vector<GroundSoundsClass> groundSounds;
};

// ---------------------------------------------------------------------------------------------------------
// Particles (`_particles`, `_groundParticles`).
struct ExhaustSmokeClass {
    engine::GameObject* smoke = nullptr;
    // Comparable directly with the vehicle's KMh, which is already converted from m/s; 30 km/h is
    // about 8.3 m/s.
    float criticalVelocity = 30.0f;  // km/h
};

struct VehicleParticlesClass {
    bool enableParticles = true;
    std::vector<engine::GameObject*> damageSmoke;
    // Each entry carries its own criticalVelocity, so two exhausts on one vehicle can differ.
    std::vector<ExhaustSmokeClass> exhaustSmoke;
};

struct DustParticleClass {
    engine::Color particleColor{1, 1, 1, 1};
    float criticalVelocity = 10.0f;  // km/h
    std::string groundTag;
    engine::PhysicMaterial* physicMaterial = nullptr;
    std::vector<int> terrainTextureIndices;
    std::vector<engine::GameObject*> wheelDustList;
};

// ---------------------------------------------------------------------------------------------------------
// Gauges (`_speedometer`).
struct SpeedometerModel1 {
    engine::GameObject* canvas_Gauges = nullptr;
    // Goes with _UIScale, as setPositionViaCode goes with _UIHorizontalOffset; size and position
    // have separate switches.
    bool setSizeViaCode = true;
    float _UIScale = 0.9f;
    bool setPositionViaCode = true;
    float _UIHorizontalOffset = 0.0f;
};

// Each needle has its own axis, object and factor, so a dashboard can mix needles that turn about
// Y with others that turn about Z.
struct SpeedometerModel2 {
    enum class RotType { RotationInY = 0, RotationInZ = 1 };
    engine::GameObject* masterObject = nullptr;
    RotType rotationAxisSPEED = RotType::RotationInZ;
    engine::GameObject* speedometerSpeedPointer = nullptr;
    float speedPointerRotationFactor = 0.95f;
    RotType rotationAxisRPM = RotType::RotationInZ;
    engine::GameObject* speedometerRPMPointer = nullptr;
    float RPMPointerRotationFactor = 0.9f;
    RotType rotationAxisFUEL = RotType::RotationInZ;
    engine::GameObject* speedometerFuelPointer = nullptr;
    float FuelPointerRotationFactor = 1.0f;
    engine::GameObject* gearText = nullptr;
};

// Holds both gauge kinds by value, so both exist in each vehicle; one that is not used simply
// keeps its null objects.
struct SpeedometerAndOthersClass {
    SpeedometerModel1 _speedometerModel1;
    SpeedometerModel2 _speedometerModel2;
};

// ---------------------------------------------------------------------------------------------------------
// Skid marks (`_skidMarks`).
struct OtherGroundClass {
    std::string name;
    std::string groundTag;
    engine::PhysicMaterial* physicMaterial = nullptr;
    std::vector<int> terrainTextureIndices;
    bool continuousMarking = false;
    // Alpha is 0 in this color; how strong the mark is has its own field, opacity.
    engine::Color color{0.5f, 0.2f, 0, 0};
    float opacity = 0.3f;
};

struct VehicleSkidMarksClass {
    // The names begin with an underscore because an identifier cannot start with a digit. The
    // values are positions, so _2400 has the value 2, not 2400.
    enum class SizeEnum { _600 = 0, _1200 = 1, _2400 = 2, _4800 = 3, _7200 = 4, _9600 = 5 };
    bool enableSkidMarks = true;
    SizeEnum maxTrailLength = SizeEnum::_2400;
    float standardBrandWidth = 0.3f;
    float sensibility = 2.8f;
    float forwordSensibility = 1.0f;
    float standardOpacity = 0.9f;
    float groundDistance = 0.04f;
    engine::Color standardColor{0.15f, 0.15f, 0.15f, 0};
    std::vector<OtherGroundClass> otherGround;
    float normalMapIntensity = 0.7f;
    float smoothness = 0.0f;
    float metallic = 0.0f;
    engine::GameObject* customMaterial = nullptr;
};

// ---------------------------------------------------------------------------------------------------------
// Reflection, defined in PresentationRecords.cpp.
void rvDescribe(engine::RecordBuilder<CameraTypeClass>& b, CameraTypeClass*);
// These are declared in the namespace of their records, where argument-dependent lookup can find
// the right one from the pointer type. Each new record needs a declaration here and a body in
// PresentationRecords.cpp.
void rvDescribe(engine::RecordBuilder<CabStyleCameraCameraSettingsClass>& b,
                CabStyleCameraCameraSettingsClass*);
void rvDescribe(engine::RecordBuilder<FirstPersonCameraSettingsClass>& b, FirstPersonCameraSettingsClass*);
void rvDescribe(engine::RecordBuilder<FollowPlayerCameraSettingsClass>& b, FollowPlayerCameraSettingsClass*);
void rvDescribe(engine::RecordBuilder<OrbitalCameraSettingsClass>& b, OrbitalCameraSettingsClass*);
void rvDescribe(engine::RecordBuilder<LimitsMoveFixedCameraClass>& b, LimitsMoveFixedCameraClass*);
void rvDescribe(engine::RecordBuilder<FixedCameraSettingsClass>& b, FixedCameraSettingsClass*);
void rvDescribe(engine::RecordBuilder<CameraSettingsClass>& b, CameraSettingsClass*);
void rvDescribe(engine::RecordBuilder<VehicleCamerasClass>& b, VehicleCamerasClass*);
void rvDescribe(engine::RecordBuilder<MainLightClass>& b, MainLightClass*);
void rvDescribe(engine::RecordBuilder<HeadlightsClass>& b, HeadlightsClass*);
void rvDescribe(engine::RecordBuilder<BrakeLightClass>& b, BrakeLightClass*);
void rvDescribe(engine::RecordBuilder<ReverseGearLightClass>& b, ReverseGearLightClass*);
void rvDescribe(engine::RecordBuilder<FlashingLightTypeClass>& b, FlashingLightTypeClass*);
void rvDescribe(engine::RecordBuilder<FlashingLightClass>& b, FlashingLightClass*);
void rvDescribe(engine::RecordBuilder<ExtraLightsClass>& b, ExtraLightsClass*);
void rvDescribe(engine::RecordBuilder<VehicleLightsClass>& b, VehicleLightsClass*);
void rvDescribe(engine::RecordBuilder<VehicleSoundsClass>& b, VehicleSoundsClass*);
void rvDescribe(engine::RecordBuilder<GroundSoundsClass>& b, GroundSoundsClass*);
void rvDescribe(engine::RecordBuilder<VehicleGroundSoundsClass>& b, VehicleGroundSoundsClass*);
void rvDescribe(engine::RecordBuilder<ExhaustSmokeClass>& b, ExhaustSmokeClass*);
void rvDescribe(engine::RecordBuilder<VehicleParticlesClass>& b, VehicleParticlesClass*);
void rvDescribe(engine::RecordBuilder<DustParticleClass>& b, DustParticleClass*);
void rvDescribe(engine::RecordBuilder<SpeedometerModel1>& b, SpeedometerModel1*);
void rvDescribe(engine::RecordBuilder<SpeedometerModel2>& b, SpeedometerModel2*);
void rvDescribe(engine::RecordBuilder<SpeedometerAndOthersClass>& b, SpeedometerAndOthersClass*);
void rvDescribe(engine::RecordBuilder<OtherGroundClass>& b, OtherGroundClass*);
void rvDescribe(engine::RecordBuilder<VehicleSkidMarksClass>& b, VehicleSkidMarksClass*);

// An enumerator left out of this list would be unknown to reflection, even though the code could
// use it.
RV_DESCRIBE_ENUM(CameraTypeClass::RotType) {
    RV_VALUE(LookAtThePlayer);
    RV_VALUE(FirstPerson);
    RV_VALUE(FollowPlayer);
    RV_VALUE(Orbital);
    RV_VALUE(Stop);
    RV_VALUE(StraightStop);
    RV_VALUE(OrbitalThatFollows);
    RV_VALUE(Cab_StyleCamera);
    RV_VALUE(FixedCamera);
}
RV_DESCRIBE_ENUM(FixedCameraSettingsClass::RotType) {
    RV_VALUE(LookAtThePlayer);
    RV_VALUE(FixedWithinTheLimits);
    RV_VALUE(FixedInTheInitialRotation);
}
RV_DESCRIBE_ENUM(CameraSettingsClass::CollisionDetectionMode) {
    RV_VALUE(NotDetect);
    RV_VALUE(Linecast);
    RV_VALUE(RayCastAll);
}
RV_DESCRIBE_ENUM(ExtraLightsClass::TipoLuz) {
    RV_VALUE(Continnous);
    RV_VALUE(Siren);
}
RV_DESCRIBE_ENUM(SpeedometerModel2::RotType) {
    RV_VALUE(RotationInY);
    RV_VALUE(RotationInZ);
}
RV_DESCRIBE_ENUM(VehicleSkidMarksClass::SizeEnum) {
    RV_VALUE(_600);
    RV_VALUE(_1200);
    RV_VALUE(_2400);
    RV_VALUE(_4800);
    RV_VALUE(_7200);
    RV_VALUE(_9600);
}

}  // namespace game

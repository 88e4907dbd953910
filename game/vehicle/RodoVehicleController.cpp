#include "game/vehicle/RodoVehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/WheelCollider.h"
#include "engine/store/PrefStore.h"
#include "game/vehicle/VehicleLaws.h"
#include "game/vehicle/VehicleSceneLink.h"

namespace game {

using engine::Vector3;
namespace Mathf = engine::Mathf;

namespace {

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

engine::WheelFrictionCurve curveOf(float extremumSlip, float extremumValue, float asymptoteSlip,
                                   float asymptoteValue, float stiffness) {
    engine::WheelFrictionCurve c;
    c.extremumSlip = extremumSlip;
    c.extremumValue = extremumValue;
    c.asymptoteSlip = asymptoteSlip;
    c.asymptoteValue = asymptoteValue;
    c.stiffness = stiffness;
    return c;
}

}  // namespace

RodoVehicleController::RodoVehicleController() : presentation_(std::make_unique<VehiclePresentation>()) {}
RodoVehicleController::~RodoVehicleController() = default;

void RodoVehicleController::setPresentation(std::unique_ptr<VehiclePresentation> p) {
    presentation_ = p ? std::move(p) : std::make_unique<VehiclePresentation>();
}

std::vector<WheelClass*> RodoVehicleController::wheelsInOrder() {
    std::vector<WheelClass*> out = {&_wheels.rightFrontWheel, &_wheels.leftFrontWheel,
                                    &_wheels.rightRearWheel, &_wheels.leftRearWheel};
    for (WheelClass& w : _wheels.extraWheels) out.push_back(&w);
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Enable, start, disable, destroy.

void RodoVehicleController::findSceneController() {
    _sceneController = nullptr;
    // Components of objects not created yet count too: every object of a scene exists before any create.
    for (VehicleSceneLink* link : runtime().findAllComponents<VehicleSceneLink>()) {
        if (link->isDestroyed() || !link->enabled() || !link->gameObject()->activeInHierarchy()) continue;
        _sceneController = link;
        return;
    }
    if (_mainSceneControl.empty()) {
        runtime().log().warning(
            "The vehicle " + gameObject()->name +
            " found no scene controller and has no '_mainSceneControl' template to create one.");
        return;
    }
    engine::GameObject* copy = runtime().Instantiate(_mainSceneControl);
    if (!copy) {
        runtime().log().warning("The vehicle " + gameObject()->name +
                                " could not create its scene controller from '" + _mainSceneControl + "'.");
        return;
    }
    copy->name = "MainControl";
    _sceneController = copy->GetComponentInChildren<VehicleSceneLink>(true);
}

void RodoVehicleController::applySubsteps() {
    if (auto* wc = GetComponentInChildren<engine::WheelCollider>(true))
        wc->ConfigureVehicleSubsteps(static_cast<float>(substeps.speedThreshold),
                                     substeps.stepsBelowThreshold, substeps.stepsAboveThreshold);
}

void RodoVehicleController::onEnable() {
    _error = false;
    findSceneController();
    _vehicleState = ControlState::isNull;
    if (_sceneController) _sceneController->registerVehicle(*this);

    if (!_wheels.rightFrontWheel.wheelCollider || !_wheels.leftFrontWheel.wheelCollider ||
        !_wheels.rightRearWheel.wheelCollider || !_wheels.leftRearWheel.wheelCollider) {
        runtime().log().error(
            "The vehicle " + gameObject()->name +
            " must have at least the four main wheels associated with its variables, within "
            "class '_wheels'.");
        _error = true;
        gameObject()->SetActive(false);
        return;
    }
    rodo_Rigidbody = GetComponent<engine::Rigidbody>();
    if (!rodo_Rigidbody) {
        runtime().log().error("The vehicle " + gameObject()->name +
                              " must have a Rigidbody on its root object.");
        _error = true;
        gameObject()->SetActive(false);
        return;
    }
    hornIsOn = false;
    youCanCall = true;
    // Sequences die with the object: a shift or a starter cut short must not hold the gearbox or the
    // starter for ever.
    if (runningCoroutines() == 0) {
        changinGears = false;
        changinGearsAuto = false;
        pendingAutoShifts_ = 0;
        pendingThrottleUpShiftGear_ = 0;
    }
    applySubsteps();
    if (!activeTerrain_optional) activeTerrain_optional = engine::Terrain::activeTerrain();
    presentation_->keepRestMeshes(*this);
    _AISettings._AIisInControl = false;
}

bool RodoVehicleController::checkSetUp() {
    const std::string who = "The vehicle " + gameObject()->name + ": ";
    if (_vehicleTorque.numberOfGears < 1 || _vehicleTorque.numberOfGears > kMaxGears) {
        runtime().log().warning(who + "'_vehicleTorque.numberOfGears' must be 1 to 12; " +
                                std::to_string(_vehicleTorque.numberOfGears) + " is limited to that range.");
        _vehicleTorque.numberOfGears = std::clamp(_vehicleTorque.numberOfGears, 1, kMaxGears);
    }
    if (TempoParaSalvar <= 0) {
        runtime().log().warning(who +
                                "'TempoParaSalvar' must be above 0; the fuel is saved every 5 seconds.");
        TempoParaSalvar = 5;
    }
    fuelSaving_ = !NomeParaSalvar.empty();
    if (!fuelSaving_)
        runtime().log().warning(who + "'NomeParaSalvar' is empty; its fuel level is not kept between runs.");
    return true;
}

void RodoVehicleController::onStart() {
    _sounds.PodePenteTurbina = runtime().prefs().getInt("PenteTurbina", 0) == 1;
    if (_error) return;
    // A terrain later in the scene file is created after this vehicle was enabled.
    if (!activeTerrain_optional) activeTerrain_optional = engine::Terrain::activeTerrain();
    checkSetUp();
    enableLightsOnStart = _lights.enableLights;
    enableDamageOnStart = _damage.enableDamage;
    enableSkidMarksOnStart = _skidMarks.enableSkidMarks;
    enableParticlesOnStart = _particles.enableParticles;

    presentation_->setUpCameraLayers(*this);
    presentation_->setUpCameras(*this);
    setValues();
    wheelSetUp();
    presentation_->setUpParticles(*this);

    rodovs_useMainLights = false;
    rodovs_useHeadLights = false;
    rodovs_useExtraLights = false;
    rodovs_useWarningOrFlashingLights = false;
    presentation_->disableAllLights(*this);
    if (enableLightsOnStart) presentation_->setUpLights(*this);

    if (skidMarksShader.empty())
        enableSkidMarksOnStart = false;
    else if (enableSkidMarksOnStart)
        presentation_->setUpSkidMarks(*this);
}

void RodoVehicleController::setValues() {
    engine::Transform& self = transform();
    vehicleScale = self.lossyScale().y;
    _suspension.constVehicleHeightStart = _suspension.vehicleStartHeight;
    _suspension.indexCustomSuspensionHeight = 0;
    reverseForceTimer = 0;
    presentation_->setUpGauges(*this);
    presentation_->setUpSkidMarkBuffers(*this);

    if (doorPosition.empty()) doorPosition.push_back(nullptr);
    for (engine::GameObject*& door : doorPosition) {
        if (!door || !runtime().isAlive(door)) {
            door = runtime().CreateGameObject("doorPos");
            door->transform().setPosition(self.position());
        }
        door->transform().setRotation(self.rotation());
        door->transform().SetParent(&self, true);
    }

    indexCamera = 0;
    EnableCameras(_vehicleState == ControlState::isPlayer ? 0 : -1);

    wheelColliderList.clear();
    for (WheelClass* w : wheelsInOrder()) {
        if (w->wheelCollider)
            wheelColliderList.push_back(w->wheelCollider);
        else
            runtime().log().warning("The vehicle " + gameObject()->name +
                                    " has an extra wheel without a wheel collider; it is ignored.");
    }

    const bool saved = fuelSaving_ && runtime().prefs().hasKey(NomeParaSalvar);
    currentFuelLiters =
        saved ? runtime().prefs().getFloat(NomeParaSalvar, static_cast<float>(_fuel.capacityInLiters))
              : static_cast<float>(_fuel.capacityInLiters);
    if (!std::isfinite(currentFuelLiters) || currentFuelLiters < 0) currentFuelLiters = 0;
    const float period = static_cast<float>(TempoParaSalvar);
    CancelInvoke("SaveFuel");
    InvokeRepeating([this] { SaveFuel(); }, period, period, "SaveFuel");

    volantDistortion = laws::drawVolantDistortion(runtime().random());

    hornIsOn = false;
    loopBlinkersOn = false;
    windLoop = false;
    boolTimeAirBrake = false;
    vehicleLife = _damage.damageSupported;
    handBrakeTrue = _vehicleSettings.startBraking;
    enableEngineSound = false;
    changinGears = false;
    youCanCall = true;

    engine::Rigidbody& rb = *rodo_Rigidbody;
    rb.useGravity = true;
    rb.mass = static_cast<float>(_vehicleSettings.vehicleMass);
    rb.drag = 0;
    rb.angularDrag = 0.05f;
    rb.maxAngularVelocity = 14;
    rb.maxDepenetrationVelocity = 8;
    rb.interpolation = engine::RigidbodyInterpolation::Interpolate;
    rb.collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
    applySubsteps();

    const Vector3 com = _vehiclePhysicStabilizers.centerOfMass
                            ? self.InverseTransformPoint(_vehiclePhysicStabilizers.centerOfMass->position())
                            : Vector3{};
    rb.setCenterOfMass(com);

    const Vector3 P = self.TransformPoint(com);
    const auto dist = [&](const WheelClass& w) {
        return Vector3::Distance(P, w.wheelCollider->transform().position());
    };
    const float right = dist(_wheels.rightFrontWheel) + dist(_wheels.rightRearWheel);
    const float left = dist(_wheels.leftFrontWheel) + dist(_wheels.leftRearWheel);
    if (std::fabs(right - left) > 0.015f) {
        runtime().log().warning(
            "The vehicle '" + gameObject()->name +
            "' has its wheels misaligned relative to the center of mass of the vehicle. This can cause "
            "problems in "
            "the stability of the vehicle. It is recommended to align the wheels of the vehicle to its "
            "center of "
            "mass, or, leave the variable 'SteeringWheel> SteeringAssist' to 0. Leaving the center of mass "
            "perfectly aligned to the vehicle is also important for a realistic simulation.");
        _steeringWheel.steeringAssist *= 0.5f;
    }

    if (engine::GameObject* sw = _steeringWheel.steeringWheelObject) {
        const Vector3 e = sw->transform().localEulerAngles();
        volantStartRotation =
            _steeringWheel.rotationType == VolantSettingsClass::SelectRotation::RotationInZ ? e.z : e.y;
    }

    _vehicleSettings.rpmCurve =
        laws::rpmCurve(static_cast<float>(_vehicleSettings.minVehicleRPM),
                       static_cast<float>(_vehicleSettings.maxVehicleRPM), _sounds.speedOfEngineSound);
    presentation_->setUpSounds(*this);
}

void RodoVehicleController::SetWheelColliderFrictionOnStart(engine::WheelCollider* wc, bool useCustomFriction,
                                                            float fwES, float fwEV, float fwAS, float fwAV,
                                                            float swES, float swEV, float swAS, float swAV) {
    if (!wc) return;
    const WheelFrictionClass& d = _wheels.defaultFriction;
    if (useCustomFriction) {
        wc->forwardFriction = curveOf(fwES, fwEV, fwAS, fwAV, _groundFriction.standardForwardFriction);
        wc->sidewaysFriction = curveOf(swES, swEV, swAS, swAV, _groundFriction.standardSideFriction);
    } else {
        wc->forwardFriction = curveOf(d.ForwardFriction.ExtremumSlip, d.ForwardFriction.ExtremumValue,
                                      d.ForwardFriction.AsymptoteSlip, d.ForwardFriction.AsymptoteValue,
                                      _groundFriction.standardForwardFriction);
        wc->sidewaysFriction = curveOf(d.SidewaysFriction.ExtremumSlip, d.SidewaysFriction.ExtremumValue,
                                       d.SidewaysFriction.AsymptoteSlip, d.SidewaysFriction.AsymptoteValue,
                                       _groundFriction.standardSideFriction);
    }
}

void RodoVehicleController::frictionOnStart(WheelClass& w) {
    const WheelFrictionClass& f = w.adjustCustomFriction;
    SetWheelColliderFrictionOnStart(w.wheelCollider, w.useCustomFriction, f.ForwardFriction.ExtremumSlip,
                                    f.ForwardFriction.ExtremumValue, f.ForwardFriction.AsymptoteSlip,
                                    f.ForwardFriction.AsymptoteValue, f.SidewaysFriction.ExtremumSlip,
                                    f.SidewaysFriction.ExtremumValue, f.SidewaysFriction.AsymptoteSlip,
                                    f.SidewaysFriction.AsymptoteValue);
}

void RodoVehicleController::wheelSetUp() {
    for (engine::WheelCollider* wc : wheelColliderList) {
        wc->wheelDampingRate = 0.75f;
        wc->forceAppPointDistance = _suspension.forceAppPointDistance;
        engine::JointSpring spring;
        spring.spring = static_cast<float>(_suspension.suspensionHardness);
        spring.damper = static_cast<float>(_suspension.suspensionSwing);
        spring.targetPosition = 0.5f;
        wc->suspensionSpring = spring;
        wc->mass = static_cast<float>(_wheels.wheelMass);
        wc->suspensionDistance = _suspension.constVehicleHeightStart;
    }
    if (!_wheels.setFrictionByCode) return;
    for (WheelClass* w :
         {&_wheels.rightFrontWheel, &_wheels.rightRearWheel, &_wheels.leftFrontWheel, &_wheels.leftRearWheel})
        frictionOnStart(*w);
    for (WheelClass& w : _wheels.extraWheels)
        if (w.wheelCollider) frictionOnStart(w);
}

void RodoVehicleController::onDisable() {
    if (!_error) presentation_->restoreRestMeshes(*this);
    if (_AISettings._enableTheUseOfAI && _vehicleState == ControlState::isAI) {
        _AISettings._AIisInControl = false;
        ExitTheVehicle();
    }
}

void RodoVehicleController::onDestroy() {
    VehicleSceneLink* link = _sceneController;
    _sceneController = nullptr;
    if (link && !link->isDestroyed() && runtime().isAlive(link->gameObject())) link->unregisterVehicle(*this);
}

// ---------------------------------------------------------------------------------------------------------
// Control states and cameras.

void RodoVehicleController::EnterInVehicle(bool isPlayer) {
    const bool free = _vehicleState == ControlState::isNull;
    const bool takeOver = isPlayer && _vehicleState == ControlState::isAI;
    if (!free && !takeOver) return;
    if (isPlayer) {
        _vehicleState = ControlState::isPlayer;
        EnableCameras(indexCamera);
    } else {
        _vehicleState = ControlState::isAI;
        automaticGears = true;
        EnableCameras(-1);
        handBrakeTrue = false;
        handBrakeSoundWasPlayed = true;
    }
}

void RodoVehicleController::ExitTheVehicle() {
    if (!isDriven()) return;
    _vehicleState = ControlState::isNull;
    EnableCameras(-1);
    if (automaticGears) {
        handBrakeTrue = true;
        handBrakeSoundWasPlayed = true;
    }
}

void RodoVehicleController::EnableCameras(int nextIndex) {
    auto& list = _cameras.vehicleCameras;
    if (list.empty()) return;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        engine::GameObject* cam = list[static_cast<size_t>(i)]._camera;
        if (!cam || !runtime().isAlive(cam)) continue;
        const bool on = i == nextIndex;
        if (cam->activeSelf() != on) cam->SetActive(on);
    }
    changeTypeCamera = true;
    cameraTypeIndice = -1;
}

// ---------------------------------------------------------------------------------------------------------
// Engine, gearbox and fuel.

engine::Coroutine RodoVehicleController::engineSequence(bool startEngine) {
    if (startEngine) {
        youCanCall = false;
        co_await engine::WaitForSeconds(_vehicleSettings.delayToStartTheEngine);
        youCanCall = true;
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

bool RodoVehicleController::TryStartEngine() {
    if (!youCanCall || theEngineIsRunning || currentFuelLiters <= 0) return false;
    enableEngineSound = true;
    if (presentation_->hasEngineSound(*this)) presentation_->setEngineSoundPitch(*this, 0.5f);
    StartEngineSequence(true);
    return true;
}

engine::Coroutine RodoVehicleController::changeGearsSequence(int gear) {
    changinGears = true;
    lastKnownTorque *= gear == 1 ? 1.2f : 0.8f;
    co_await engine::WaitForSeconds(_vehicleTorque.gearShiftTime);
    changinGears = false;
    currentGear = gear;
}

void RodoVehicleController::ChangeGears(int gear) {
    if (changinGears || gear == currentGear) return;
    if (gear < -1 || gear > _vehicleTorque.numberOfGears) return;
    const bool up = gear > currentGear;
    if (up ? currentGear >= _vehicleTorque.numberOfGears : currentGear < 0) return;
    StartCoroutine(changeGearsSequence(gear));
}

engine::Coroutine RodoVehicleController::TimeAutoGears(int gear, float changeGearTime, float waitingTime) {
    ++pendingAutoShifts_;
    changinGearsAuto = true;
    lastKnownTorque *= 0.8f;
    co_await engine::WaitForSeconds(changeGearTime);
    currentGear = gear;
    if (pendingThrottleUpShiftGear_ == gear) pendingThrottleUpShiftGear_ = 0;
    co_await engine::WaitForSeconds(waitingTime);
    changinGearsAuto = false;
    --pendingAutoShifts_;
}

void RodoVehicleController::DiscoverAverageRpm() {
    float sum = 0;
    int counted = 0;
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
    if (std::fabs(mediumRPM) < 0.01f) mediumRPM = 0;
}

void RodoVehicleController::AutomaticGears() {
    laws::AutoGearsInput in;
    in.currentGear = currentGear;
    in.numberOfGears = _vehicleTorque.numberOfGears;
    in.verticalInput = verticalInput;
    in.mediumRPM = mediumRPM;
    in.KMh = KMh;
    in.keyboardScheme = _sceneController ? _sceneController->keyboardSchemeActive() : true;
    in.threshold = laws::automaticPedalThreshold(_vehicleState == ControlState::isAI, in.keyboardScheme);
    in.changinGearsAuto = changinGearsAuto;
    const laws::AutoGearsResult r = laws::automaticGears(_vehicleTorque, in);
    currentGear = r.gear;
    if (r.shiftTo != 0) {
        const float t = r.shiftIsUp ? _vehicleTorque.gearShiftTime : _vehicleTorque.gearShiftTime * 0.5f;
        StartCoroutine(TimeAutoGears(r.shiftTo, t, r.shiftIsUp ? 1.5f : 0.0f));
        if (r.shiftIsUp && _sounds.PodePenteTurbina && !presentation_->turboWhistlePlaying(*this))
            presentation_->playTurboWhistle(*this);
    }
    // While the throttle is held one up-shift per target gear is enough; one per frame would stack
    // dozens of sequences and cut the torque by 0.8 each time.
    if (r.throttleShiftTo != 0 && pendingThrottleUpShiftGear_ != r.throttleShiftTo) {
        pendingThrottleUpShiftGear_ = r.throttleShiftTo;
        StartCoroutine(TimeAutoGears(r.throttleShiftTo, _vehicleTorque.gearShiftTime, 0.0f));
    }
}

void RodoVehicleController::VehicleRPMFunction() {
    const float dt = engine::Time::deltaTime();
    const float S = _sounds.speedOfEngineSound;
    float target = 0;
    if (theEngineIsRunning && isDriven()) {
        const bool revving = handBrakeTrue || currentGear == 0;
        pitchAUDforRPM =
            laws::enginePitch(_vehicleTorque, S, currentGear, KMh, revving, automaticGears, verticalInput);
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

void RodoVehicleController::FuelManager() {
    if (!theEngineIsRunning) return;
    if (_fuel.infinityFuel) {
        currentFuelLiters = static_cast<float>(_fuel.capacityInLiters);
        return;
    }
    currentFuelLiters -= laws::fuelBurn(_fuel.consumption, pitchAUDforRPM, _sounds.speedOfEngineSound,
                                        engine::Time::deltaTime());
    if (currentFuelLiters <= 0) {
        currentFuelLiters = 0;
        StartEngineSequence(false);
    }
}

void RodoVehicleController::SaveFuel() {
    if (!fuelSaving_ || NomeParaSalvar.empty()) return;
    runtime().prefs().setFloat(NomeParaSalvar, currentFuelLiters);
}

void RodoVehicleController::StabilizeMotorBrakeForce() {
    if (!theEngineIsRunning) {
        currentEngineBrakeLerpValue = 0;
        return;
    }
    const int row = laws::gearRow(currentGear);
    const float limit = _brakes.speedFactorEngineBrake * _vehicleTorque.speedOfGear *
                        static_cast<float>(_vehicleTorque.maxVelocityGears[static_cast<size_t>(row)]);
    if (KMh <= limit) {
        currentEngineBrakeLerpValue = Mathf::Lerp(currentEngineBrakeLerpValue, 0.0f, fixedDeltaTime);
        return;
    }
    if (!(wheelFDIsGrounded && wheelFEIsGrounded && wheelTDIsGrounded && wheelTEIsGrounded)) return;
    float direction = 0;
    if (currentGear >= 1 && mediumRPM > 0) direction = 1;
    if (currentGear < 1 && mediumRPM < 0) direction = -1;
    if (std::fabs(KMh) > 1.2f) {
        const float M = static_cast<float>(_vehicleSettings.vehicleMass);
        currentEngineBrakeLerpValue = Mathf::Lerp(
            currentEngineBrakeLerpValue, direction * _brakes.forceEngineBrake * M * 5.0f, fixedDeltaTime);
        rodo_Rigidbody->AddForce(-transform().forward() * currentEngineBrakeLerpValue);
    } else {
        currentEngineBrakeLerpValue = Mathf::Lerp(currentEngineBrakeLerpValue, 0.0f, fixedDeltaTime);
    }
}

float RodoVehicleController::VehicleTorque(engine::WheelCollider* wc, float torqueInfluence) {
    if (!wc) return 0;
    const float rpm = wc->rpm();
    const float radius = wc->radius;
    if (std::fabs(verticalInput) < 0.05f || KMh > static_cast<float>(_vehicleTorque.maxVelocityKMh) ||
        std::fabs(rpm) * radius > 99999.0f || (KMh < 0.5f && radius > 0 && std::fabs(rpm) > 25.0f / radius) ||
        !theEngineIsRunning || handBrakeTrue || isBraking || changinGears || currentGear == 0)
        return 0;
    const float M = static_cast<float>(_vehicleSettings.vehicleMass);
    const float demand =
        laws::torqueDemand(_vehicleTorque, currentGear, automaticGears, verticalInput, KMh, M);
    if ((demand > 0 && lastKnownTorque < 0) || (demand < 0 && lastKnownTorque > 0)) lastKnownTorque = 0;
    lastKnownTorque = Mathf::Lerp(lastKnownTorque, demand, fixedDeltaTime * _vehicleTorque.speedEngineTorque);

    float ground = 1;
    engine::WheelHit hit;
    if (wc->isGrounded() && wc->GetGroundHit(hit))
        if (const GroundFrictionSubClass* g = matchGround(hit)) ground = g->torqueInThisGround;
    const float damage =
        (_damage.affectTorque && _damage.damageSupported > 0) ? vehicleLife / _damage.damageSupported : 1.0f;
    float result = damage * laws::gearFactor(_vehicleTorque.decreaseTorqueByGear, currentGear) * ground *
                   lastKnownTorque * vehicleScale * torqueInfluence;
    if (_vehicleState == ControlState::isPlayer) result *= 1.0f + rpmTorqueFactor;
    return result;
}

void RodoVehicleController::ApplyTorque() {
    if (!theEngineIsRunning || _vehicleState == ControlState::isNull) {
        for (WheelClass* w : wheelsInOrder())
            if (w->wheelDrive && w->wheelCollider) w->wheelCollider->motorTorque = 0;
        return;
    }
    const float a = std::fabs(finalAngleDegress);
    const float h = volantDir_horizontalInput;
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

// ---------------------------------------------------------------------------------------------------------
// Brakes and steering.

void RodoVehicleController::Brakes() {
    laws::BrakeInput in;
    in.driver = driverOf(_vehicleState);
    in.automaticGears = automaticGears;
    in.handBrakeTrue = handBrakeTrue;
    in.gear = currentGear;
    in.verticalInput = verticalInput;
    in.mediumRPM = mediumRPM;
    in.KMh = KMh;
    in.allMainWheelsGrounded =
        wheelFDIsGrounded && wheelFEIsGrounded && wheelTDIsGrounded && wheelTEIsGrounded;
    in.vehicleMass = static_cast<float>(_vehicleSettings.vehicleMass);
    const laws::BrakeSums s = laws::brakeSums(_brakes, in);
    brakingAuto = s.brakingAuto;
    isBraking = s.isBraking;
    for (WheelClass* w : wheelsInOrder())
        if (w->wheelCollider)
            ApplyBrakeInWheels(w->wheelCollider, w->wheelHandBrake, s.sumHandBrake, s.sumFootBrake);
}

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

void RodoVehicleController::antiLockForce() {
    const float dt = fixedDeltaTime;
    if (!_brakes.ABS || !isBraking) {
        absLerpFactor = KMh > 2.5f ? 0.0f : Mathf::Lerp(absLerpFactor, 1.0f, dt * 3.0f);
        return;
    }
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
    in.velocity = rodo_Rigidbody ? rodo_Rigidbody->velocity() : Vector3{};
    in.forward = transform().forward();
    in.right = transform().right();
    in.maxAngle = _steeringWheel.maxAngle;
    in.steeringAssist = _steeringWheel.steeringAssist;
    in.steeringLimit = _steeringWheel.steeringLimit;
    return laws::steerAngle(in, c);
}

void RodoVehicleController::VehicleSteeringWheel() {
    const float W = _steeringWheel.steeringWheelSpeed;
    const float dt = fixedDeltaTime;
    if (_vehicleState == ControlState::isAI) {
        volantDir_horizontalInput = horizontalInput;
        angleSteeringClamp = Mathf::MoveTowards(angleSteeringClamp, volantDir_horizontalInput, W * dt);
        finalAngleDegress = SteerAngleOptimized(angleSteeringClamp);
    } else if (_vehicleState == ControlState::isPlayer) {
        if (_steeringWheel.keepRotated) {
            volantDir_horizontalInput =
                Mathf::Clamp(volantDir_horizontalInput + horizontalInput * dt * W, -1.0f, 1.0f);
            if (std::fabs(volantDir_horizontalInput) < 0.15f)
                volantDir_horizontalInput = Mathf::Lerp(volantDir_horizontalInput, 0.0f, dt * 0.5f);
        } else {
            volantDir_horizontalInput = horizontalInput;
            if (_damage.affectVolant && _damage.damageSupported > 0) {
                const float q = vehicleLife / _damage.damageSupported;
                // A wrecked vehicle (life 0 or below) pulls as hard as one at 1 % life, never infinitely.
                if (q < 0.7f) volantDir_horizontalInput += volantDistortion / std::max(q, 0.01f);
            }
        }
        angleSteeringClamp = Mathf::MoveTowards(angleSteeringClamp, volantDir_horizontalInput, W * dt);
        const float a = SteerAngleOptimized(angleSteeringClamp);
        finalAngleDegress = _steeringWheel.useLerp ? Mathf::Lerp(finalAngleDegress, a, dt * 5.0f) : a;
    } else {
        return;
    }

    for (WheelClass* w : wheelsInOrder()) {
        if (!w->wheelTurn || !w->wheelCollider) continue;
        const float angle = finalAngleDegress * w->angleFactor;
        w->wheelCollider->steerAngle = w->reverseTurn ? -angle : angle;
    }

    if (engine::GameObject* sw = _steeringWheel.steeringWheelObject) {
        const float target =
            _steeringWheel.maxAngle != 0 ? finalAngleDegress / _steeringWheel.maxAngle : 0.0f;
        angleVolantIntern = Mathf::MoveTowards(angleVolantIntern, target, W * dt);
        const float sign = _steeringWheel.invertRotation ? -1.0f : 1.0f;
        const float angle =
            volantStartRotation + sign * angleVolantIntern * _steeringWheel.numberOfTurns * 360.0f;
        Vector3 e = sw->transform().localEulerAngles();
        if (_steeringWheel.rotationType == VolantSettingsClass::SelectRotation::RotationInZ)
            e.z = angle;
        else
            e.y = angle;
        sw->transform().setLocalEulerAngles(e);
    }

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
    for (WheelClass* w : wheelsInOrder()) {
        if (!w->wheelCollider) continue;
        Vector3 pos;
        engine::Quaternion rot;
        w->wheelCollider->GetWorldPose(pos, rot);
        w->wheelWorldPosition = pos;
        if (w->wheelMesh) {
            w->wheelMesh->setPosition(pos);
            w->wheelMesh->setRotation(rot);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Stability aids.

void RodoVehicleController::StabilizeVehicleRollForces() {
    if (_vehiclePhysicStabilizers.antiRollForce <= 0.05f) return;
    const float M = static_cast<float>(_vehicleSettings.vehicleMass);
    const auto travel = [](engine::WheelCollider* wc, bool& grounded) {
        engine::WheelHit hit;
        grounded = wc->GetGroundHit(hit);
        if (!grounded || wc->suspensionDistance <= 0) return 1.0f;
        const Vector3 local = wc->transform().InverseTransformPoint(hit.point);
        return (-local.y - wc->radius) / wc->suspensionDistance;
    };
    const auto pair = [&](WheelClass& left, WheelClass& right) {
        bool gl = false, gr = false;
        const float xl = travel(left.wheelCollider, gl);
        const float xr = travel(right.wheelCollider, gr);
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
        if (!wc->GetGroundHit(hit) || hit.normal == Vector3{}) return;
    }
    const float y = transform().eulerAngles().y;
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
    rodo_Rigidbody->setAngularVelocity(Vector3::Lerp(w, Vector3{w.x, 0, w.z}, fixedDeltaTime * k));
}

void RodoVehicleController::StabilizeAirRotation() {
    const float air = _vehiclePhysicStabilizers.airRotation;
    if (_vehicleState != ControlState::isPlayer || air <= 0.02f || colliding || groundedWheels != 0) return;
    const float M = static_cast<float>(_vehicleSettings.vehicleMass);
    engine::Transform& self = transform();
    const Vector3 c = Vector3::Cross(self.up(), Vector3::up());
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
    rodo_Rigidbody->drag = Mathf::Clamp(KMh / top * 0.2f, 0.001f, maxDrag);
}

void RodoVehicleController::extraGravityAndDownForce() {
    const float M = static_cast<float>(_vehicleSettings.vehicleMass);
    if (_vehiclePhysicStabilizers.extraGravity > 0)
        rodo_Rigidbody->AddForce(Vector3::down() * _vehiclePhysicStabilizers.extraGravity * M);
    const float target = groundedWheels > 0
                             ? inclinationFactorForcesDown * _vehiclePhysicStabilizers.vehicleDownForce * M
                             : 0.0f;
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
    if (KMh > 2 && reverseForceTimer > 2) {
        const float M = static_cast<float>(_vehicleSettings.vehicleMass);
        rodo_Rigidbody->AddForce(-transform().forward() * M * _vehiclePhysicStabilizers.airDrag *
                                 Mathf::Clamp(mediumRPM, -1.0f, 1.0f));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Ground friction and tyre forces.

int RodoVehicleController::GetDominantTerrainTextureInWorldPosition(const Vector3& point) {
    engine::Terrain* terrain =
        activeTerrain_optional ? activeTerrain_optional : engine::Terrain::activeTerrain();
    terrainData = terrain;
    terrainCompositionArray.clear();
    if (!terrain) return -1;
    const engine::TerrainData data = terrain->terrainData();
    const auto cell = laws::terrainCell(point, terrain->transform().position(), data.size(),
                                        data.alphamapWidth(), data.alphamapHeight());
    if (!cell) return -1;
    terrainCompositionArray = data.GetAlphamaps(cell->x, cell->z);
    return laws::dominantIndex(terrainCompositionArray);
}

const GroundFrictionSubClass* RodoVehicleController::matchGround(const engine::WheelHit& hit) {
    if (_groundFriction.grounds.empty() || !hit.collider) return nullptr;
    laws::GroundContact contact;
    engine::GameObject* touched = hit.collider->gameObject();
    contact.tag = touched ? touched->tag : std::string();
    contact.material = hit.collider->sharedMaterial;
    const int mode = static_cast<int>(_groundDetection);
    engine::Terrain* terrain = activeTerrain_optional;
    contact.onKnownTerrain = terrain && touched && terrain->gameObject() == touched;
    if (contact.onKnownTerrain && (mode == 2 || mode == 3))
        contact.dominantTexture = GetDominantTerrainTextureInWorldPosition(hit.point);
    for (const GroundFrictionSubClass& g : _groundFriction.grounds)
        if (laws::groundEntryMatches(mode, g.groundTag, g.physicMaterial, g.terrainTextureIndices, contact))
            return &g;
    return nullptr;
}

void RodoVehicleController::frictionPerGround(engine::WheelCollider* wc) {
    if (!wc->isGrounded() || !wc->GetGroundHit(tempWheelHit)) return;
    const GroundFrictionSubClass* g = matchGround(tempWheelHit);
    const float fw = g ? g->forwardFriction : _groundFriction.standardForwardFriction;
    const float sw = g ? g->sidewaysFriction : _groundFriction.standardSideFriction;
    if (wc->forwardFriction.stiffness == fw && wc->sidewaysFriction.stiffness == sw) return;
    engine::WheelFrictionCurve f = wc->forwardFriction;
    f.stiffness = fw;
    wc->forwardFriction = f;
    engine::WheelFrictionCurve s = wc->sidewaysFriction;
    s.stiffness = sw;
    wc->sidewaysFriction = s;
}

engine::Vector2 RodoVehicleController::WheelLocalVelocity(const engine::WheelHit& contact) {
    const Vector3 pv = rodo_Rigidbody->GetPointVelocity(contact.point);
    return laws::wheelLocalVelocity(pv, contact.normal, contact.sidewaysDir, contact.forwardDir);
}

engine::Vector2 RodoVehicleController::LocalSurfaceForce(const engine::WheelHit& contact) {
    const Vector3 pv = rodo_Rigidbody->GetPointVelocity(contact.point);
    return laws::localSurfaceForce(pv, contact.normal, contact.sidewaysDir, contact.forwardDir,
                                   contact.force);
}

void RodoVehicleController::TireSlips(engine::WheelCollider* wc, const engine::WheelHit& contact) {
    const auto& st = _vehiclePhysicStabilizers;
    laws::TireSlipInput in;
    in.u = WheelLocalVelocity(contact);
    in.s = LocalSurfaceForce(contact);
    in.bodySpeed = rodo_Rigidbody->velocity().magnitude();
    in.KMh = KMh;
    in.maxVelocityKMh = _vehicleTorque.maxVelocityKMh;
    in.vehicleMass = static_cast<float>(_vehicleSettings.vehicleMass);
    in.sidewaysSlip = contact.sidewaysSlip;
    in.verticalInput = verticalInput;
    in.steeringDemand = volantDir_horizontalInput;
    in.suspensionSpring = wc->suspensionSpring.spring;
    in.brakeTorque = wc->brakeTorque;
    in.contactForce = contact.force;
    in.gravityY = engine::Physics::gravity().y;
    in.sprungMass = wc->sprungMass();
    in.fixedDeltaTime = fixedDeltaTime;
    in.localSurfaceForceFactor = st.localSurfaceForce;
    in.tireSlipsFactor = st.tireSlipsFactor;
    const laws::TireSlipResult r = laws::tireSlips(in);
    tireSL = r.tireSL;
    tireFO = r.tireFO;
}

void RodoVehicleController::SetWheelForces(engine::WheelCollider* wc) {
    if (!wc || !wc->GetGroundHit(tempWheelHit)) return;
    const engine::WheelHit& hit = tempWheelHit;
    const auto& st = _vehiclePhysicStabilizers;
    engine::Rigidbody& rb = *rodo_Rigidbody;
    TireSlips(wc, hit);

    engine::Transform& wt = wc->transform();
    const float comY = rb.centerOfMass().y;
    const float wheelY = transform().InverseTransformPoint(wt.position()).y;
    const float lift =
        wc->radius + (comY - wheelY) + wc->suspensionDistance * (1.0f - wc->suspensionSpring.targetPosition);
    Vector3 P = hit.point + wt.up() * st.helpToStraightenOut * lift;
    if (std::fabs(volantDir_horizontalInput) > 0.1f && wc->steerAngle != 0 &&
        Mathf::Sign(wc->steerAngle) != Mathf::Sign(tireSL.x))
        P += hit.forwardDir * st.helpToTurn;
    rb.AddForceAtPosition(hit.sidewaysDir * tireFO.x, P);
    rb.AddForceAtPosition(hit.forwardDir * tireFO.y * 3.0f, hit.point + transform().up());
}

// ---------------------------------------------------------------------------------------------------------
// The frame, physics and after-frame steps.

void RodoVehicleController::readWheelContacts() {
    wheelFDIsGrounded = _wheels.rightFrontWheel.wheelCollider->isGrounded();
    wheelFEIsGrounded = _wheels.leftFrontWheel.wheelCollider->isGrounded();
    wheelTDIsGrounded = _wheels.rightRearWheel.wheelCollider->isGrounded();
    wheelTEIsGrounded = _wheels.leftRearWheel.wheelCollider->isGrounded();
    groundedWheels = static_cast<int>(wheelFDIsGrounded) + static_cast<int>(wheelFEIsGrounded) +
                     static_cast<int>(wheelTDIsGrounded) + static_cast<int>(wheelTEIsGrounded);
    for (const WheelClass& w : _wheels.extraWheels)
        if (w.wheelCollider && w.wheelCollider->isGrounded()) ++groundedWheels;
}

void RodoVehicleController::onFrame() {
    if (_error || !rodo_Rigidbody) return;
    if (_vehicleState == ControlState::isAI) automaticGears = true;
    KMh = rodo_Rigidbody->velocity().magnitude() * 3.6f;
    DiscoverAverageRpm();
    if (_vehicleState == ControlState::isNull && theEngineIsRunning) StartEngineSequence(false);
    if (isDriven()) {
        const float limit = _vehicleState == ControlState::isAI ? 0.05f : 0.5f;
        if (std::fabs(verticalInput) > limit && _vehicleSettings.turnOnWhenAccelerating) TryStartEngine();
    }
    presentation_->sounds(*this);
    if (enableLightsOnStart) presentation_->lights(*this);
    UpdateWheelMeshes();
    presentation_->particles(*this);
    if (isDriven() && automaticGears) AutomaticGears();
    VehicleRPMFunction();
    FuelManager();
    presentation_->gauges(*this);
    if (engine::GameObject* driver = _vehicleSettings.internalPlayerMesh) {
        if (runtime().isAlive(driver) && driver->activeSelf() != isDriven()) driver->SetActive(isDriven());
    }
    if (_AISettings._enableTheUseOfAI) aiUpdate();
}

void RodoVehicleController::onPhysicsStep() {
    if (_error || !rodo_Rigidbody) return;
    readWheelContacts();
    fixedDeltaTime = laws::stepLength(engine::Time::fixedDeltaTime());
    if (isDriven()) {
        VehicleSteeringWheel();
        if (!_suspension.vehicleCustomHeights.empty()) SetGeneralSuspensionHeight();
    }
    StabilizeMotorBrakeForce();
    inclinationFactorForcesDown = Mathf::Clamp(std::fabs(Vector3::Dot(Vector3::up(), transform().up())),
                                               _vehiclePhysicStabilizers.downForceAngleFactor, 1.0f);
    if (KMh > 0.1f) {
        if (!_groundFriction.grounds.empty())
            for (engine::WheelCollider* wc : wheelColliderList) frictionPerGround(wc);
        StabilizeVehicleRollForces();
        StabilizeVehicleRotation();
        StabilizeAngularRotation();
        StabilizeAirRotation();
        speedDependentDrag();
    }
    ApplyTorque();
    Brakes();
    extraGravityAndDownForce();
    if (_vehiclePhysicStabilizers.stabilizeTireSlips && (isDriven() || KMh > 0.1f))
        for (engine::WheelCollider* wc : wheelColliderList) SetWheelForces(wc);
    if (!_damage.deformMesh.meshes.empty() && enableDamageOnStart) presentation_->damage(*this);
    coastingResistance();
    if (isDriven()) antiLockForce();
}

void RodoVehicleController::onAfterFrame() {
    if (_error) return;
    if (enableSkidMarksOnStart) {
        if (KMh > 0.01f) {
            presentation_->skidMarks(*this);
        } else {
            for (WheelClass* w : wheelsInOrder()) w->generateSkidBool = false;
        }
    }
    if (cameraCount() > 0 && engine::Time::timeScale() > 0.02f && _vehicleState == ControlState::isPlayer)
        presentation_->cameras(*this);
}

void RodoVehicleController::onCollisionEnter(const engine::Collision&) {
    presentation_->impact(*this);
}
void RodoVehicleController::onCollisionStay(const engine::Collision&) {
    colliding = true;
}
void RodoVehicleController::onCollisionExit(const engine::Collision&) {
    colliding = false;
}

// ---------------------------------------------------------------------------------------------------------
// The automatic driver.

void RodoVehicleController::aiUpdate() {
    VehicleAISettings& ai = _AISettings;
    const auto takeControl = [&] {
        ai._AIisInControl = true;
        if (_vehicleState == ControlState::isNull) EnterInVehicle(false);
    };
    if (!_sceneController || _sceneController->isDestroyed()) {
        ai.AIIsActive = false;
        ai._AIisInControl = false;
    } else if (_sceneController->currentVehicleController() == this) {
        if (_vehicleState == ControlState::isPlayer) {
            ai.AIIsActive = false;
            ai._AIisInControl = false;
        } else if (ai.AIIsActive) {
            takeControl();
        }
    } else if (ai.AIIsActive) {
        takeControl();
    } else {
        ai._AIisInControl = false;
        if (_vehicleState == ControlState::isAI) ExitTheVehicle();
    }
    if (ai._AIisInControl) {
        ai.vehicleMaxSteerAngle = _steeringWheel.maxAngle;
        ai._AIVerticalInput = Mathf::Clamp(ai._AIVerticalInput, -1.0f, 1.0f);
        ai._AIHorizontalInput = Mathf::Clamp(ai._AIHorizontalInput, -1.0f, 1.0f);
        verticalInput = ai._AIVerticalInput;
        horizontalInput = ai._AIHorizontalInput;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Reflection.

void rvDescribe(engine::RecordBuilder<RodoVehicleController>& b, RodoVehicleController*) {
    RV_BASE(engine::Component);
    RV_FIELD(automaticGears);
    RV_FIELD(substeps);
    RV_FIELD(doorPosition);
    RV_FIELD(_cameras);
    RV_FIELD(_vehicleTorque);
    RV_FIELD(_suspension);
    RV_FIELD(_vehiclePhysicStabilizers);
    RV_FIELD(_brakes);
    RV_FIELD(_vehicleSettings);
    RV_FIELD(_steeringWheel);
    RV_FIELD(_fuel);
    RV_FIELD(_damage);
    RV_FIELD(_wheels);
    RV_FIELD(_lights);
    RV_FIELD(_sounds);
    RV_FIELD(_particles);
    RV_FIELD(_speedometer);
    RV_FIELD(_groundDetection);
    RV_FIELD(activeTerrain_optional);
    RV_FIELD(_groundSounds);
    RV_FIELD(_groundFriction);
    RV_FIELD(_groundParticles);
    RV_FIELD(_skidMarks);
    RV_FIELD(_AISettings);
    RV_FIELD(skidMarksShader);
    RV_FIELD(wheelDustParticle);
    RV_FIELD(_mainSceneControl);
    RV_FIELD(verticalInput);
    RV_FIELD(horizontalInput);
    RV_FIELD(mouseXInput);
    RV_FIELD(mouseYInput);
    RV_FIELD(mouseScrollWheelInput);
    RV_FIELD(_error);
    RV_FIELD(changinGearsAuto);
    RV_FIELD(brakingAuto);
    RV_FIELD(colliding);
    RV_FIELD(windLoop);
    RV_FIELD(boolTimeAirBrake);
    RV_FIELD(loopBlinkersOn);
    RV_FIELD(enableLightsOnStart);
    RV_FIELD(enableDamageOnStart);
    RV_FIELD(enableSkidMarksOnStart);
    RV_FIELD(enableParticlesOnStart);
    RV_FIELD(mediumRPM);
    RV_FIELD(volantDir_horizontalInput);
    RV_FIELD(angleSteeringClamp);
    RV_FIELD(finalAngleDegress);
    RV_FIELD(angleVolantIntern);
    RV_FIELD(volantStartRotation);
    RV_FIELD(previousRotation);
    RV_FIELD(volantDistortion);
    RV_FIELD(lastKnownTorque);
    RV_FIELD(pitchAUDforRPM);
    RV_FIELD(speedLerpSound);
    RV_FIELD(vehicleScale);
    RV_FIELD(rpmTorqueFactor);
    RV_FIELD(fixedDeltaTime);
    RV_FIELD(rpmFactorSpeedometerModel1);
    RV_FIELD(speedPointerStartRotation);
    RV_FIELD(rpmPointerStartRotation);
    RV_FIELD(fuelPointerStartRotation);
    RV_FIELD(intensityFlashingL);
    RV_FIELD(brakeLightIntensityParameter);
    RV_FIELD(intensitySirenL);
    RV_FIELD(lastRightFrontPositionY);
    RV_FIELD(lastLeftFrontPositionY);
    RV_FIELD(lastRightRearPositionY);
    RV_FIELD(lastLeftRearPositionY);
    RV_FIELD(sensImpactFR);
    RV_FIELD(sensImpactFL);
    RV_FIELD(sensImpactRR);
    RV_FIELD(sensImpactRL);
    RV_FIELD(currentEngineBrakeLerpValue);
    RV_FIELD(lastPositionYExtraWheels);
    RV_FIELD(sensImpactExtraWheels);
    RV_FIELD(headlightsRange);
    RV_FIELD(wheelEmitterSoundX);
    RV_FIELD(wheelBlockSoundX);
    RV_FIELD(wheelEmitterSoundXSkid);
    RV_FIELD(wheelBlockSoundXSkid);
    RV_FIELD(forwardTempSKid);
    RV_FIELD(forwardHandBrakeSKid);
    RV_FIELD(rodo_Rigidbody);
    RV_FIELD(engineSoundAUD);
    RV_FIELD(beepSoundAUD);
    RV_FIELD(hornSoundAUD);
    RV_FIELD(windSoundAUD);
    RV_FIELD(airBrakeSoundAUD);
    RV_FIELD(handBrakeSoundAUD);
    RV_FIELD(collisionSoundAUD);
    RV_FIELD(handBrakeSoundWasPlayed);
    RV_FIELD(wheelColliderList);
    RV_FIELD(tireSL);
    RV_FIELD(tireFO);
    RV_FIELD(inclinationFactorForcesDown);
    RV_FIELD(downForceUpdate);
    RV_FIELD(isBraking);
    RV_FIELD(absLerpFactor);
    RV_FIELD(reverseForceTimer);
    RV_FIELD(wheelFDIsGrounded);
    RV_FIELD(wheelFEIsGrounded);
    RV_FIELD(wheelTDIsGrounded);
    RV_FIELD(wheelTEIsGrounded);
    RV_FIELD(groundedWheels);
    RV_FIELD(currentIndexes);
    RV_FIELD(lastPoint);
    RV_FIELD(CacheSize);
    RV_FIELD(vertices);
    RV_FIELD(normals);
    RV_FIELD(colors);
    RV_FIELD(uv);
    RV_FIELD(tris);
    RV_FIELD(terrainData);
    RV_FIELD(terrainCompositionArray);
    RV_FIELD(alphaMaps);
    RV_FIELD(terrainCompositionMix);
    RV_FIELD(cameraTypeIndice);
    RV_FIELD(indexCamera);
    RV_FIELD(changeTypeCamera);
    RV_FIELD(rodo_sumImpactCount);
    RV_FIELD(rodo_lastImpactTime);
    RV_FIELD(rodo_sumImpactPosition);
    RV_FIELD(rodo_sumImpactVelocity);
    RV_FIELD(KMh);
    RV_FIELD(currentGear);
    RV_FIELD(handBrakeTrue);
    RV_FIELD(vehicleLife);
    RV_FIELD(currentFuelLiters);
    RV_FIELD(hornIsOn);
    RV_FIELD(youCanCall);
    RV_FIELD(theEngineIsRunning);
    RV_FIELD(enableEngineSound);
    RV_FIELD(changinGears);
    RV_FIELD(lowLightOn);
    RV_FIELD(highLightOn);
    RV_FIELD(brakeLightsIntensity);
    RV_FIELD(headlightsOn);
    RV_FIELD(disableBlinkers1);
    RV_FIELD(disableBlinkers2);
    RV_FIELD(alertOn);
    RV_FIELD(rightBlinkersOn);
    RV_FIELD(leftBlinkersOn);
    RV_FIELD(extraLightsOn);
    RV_FIELD(rodovs_useMainLights);
    RV_FIELD(rodovs_useHeadLights);
    RV_FIELD(rodovs_useExtraLights);
    RV_FIELD(rodovs_useWarningOrFlashingLights);
    RV_FIELD(_vehicleState);
    RV_FIELD(_sceneController);
    RV_FIELD(NomeParaSalvar);
    RV_FIELD(TempoParaSalvar);
    RV_OP(EnterInVehicle);
    RV_OP(ExitTheVehicle);
    RV_OP(SaveFuel);
    RV_OP(StartEngineSequence);
    RV_OP(TryStartEngine);
    RV_OP(ChangeGears);
    RV_OP(EnableCameras);
}

}  // namespace game

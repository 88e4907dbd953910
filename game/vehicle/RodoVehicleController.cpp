/*
 * Runs one vehicle's life cycle, its frame, physics and after-frame steps, and the change between
 * no driver, a player and an automatic driver. onEnable finds the scene controller and checks the
 * main wheels and the Rigidbody; onStart then builds the wheel list, fuel, friction and effects
 * the steps rely on. A failed check sets _error, which makes the three steps return at once.
 * onFrame measures KMh and runs engine, gears, fuel and automatic inputs, and onPhysicsStep uses
 * those results for steering, torque, brakes and stabilising forces. Looks and sounds go through
 * presentation_, which the constructor and setPresentation keep non-null.
 */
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
#include "engine/physics/sim/Body.h"
#include "engine/store/PrefStore.h"
#include "game/vehicle/VehicleLaws.h"
#include "game/vehicle/VehicleSceneLink.h"

namespace game {

using engine::Vector3;
namespace Mathf = engine::Mathf;

namespace {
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
// Kept here, where VehiclePresentation is a complete type, because unique_ptr needs that to delete
// it.
RodoVehicleController::~RodoVehicleController() = default;

// Null puts the plain VehiclePresentation back, so calls on presentation_ need no null check.
void RodoVehicleController::setPresentation(std::unique_ptr<VehiclePresentation> p) {
    presentation_ = p ? std::move(p) : std::make_unique<VehiclePresentation>();
}

// ---------------------------------------------------------------------------------------------------------
// Enable, start, disable, destroy.

void RodoVehicleController::findSceneController() {
    // Searches afresh on each enable, so a pointer from an earlier enable is not kept. The first
    // link that is alive, enabled and on an active object wins; the template is used only when
    // there is none. With three vehicles and no controller, the first one enabled creates it and
    // the other two can find that copy.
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
    // The search includes inactive children and can still give null if the copy carries no link,
    // which is why onEnable, aiUpdate and onDestroy test the pointer.
    _sceneController = copy->GetComponentInChildren<VehicleSceneLink>(true);
}

// One wheel is enough, since the sub-step setting belongs to the whole vehicle.
void RodoVehicleController::applySubsteps() {
    if (auto* wc = GetComponentInChildren<engine::WheelCollider>(true))
        wc->ConfigureVehicleSubsteps(static_cast<float>(substeps.speedThreshold),
                                     substeps.stepsBelowThreshold, substeps.stepsAboveThreshold);
}

void RodoVehicleController::onEnable() {
    // Cleared on each enable, so a vehicle that was switched off for a missing part is checked
    // again when it is switched back on.
    _error = false;
    findSceneController();
    // The driver state is reset before registering, so the scene controller meets the vehicle
    // undriven.
    _vehicleState = ControlState::isNull;
    if (_sceneController) _sceneController->registerVehicle(*this);

    if (!_wheels.rightFrontWheel.wheelCollider || !_wheels.leftFrontWheel.wheelCollider ||
        !_wheels.rightRearWheel.wheelCollider || !_wheels.leftRearWheel.wheelCollider) {
        runtime().log().error(
            "The vehicle " + gameObject()->name +
            " must have at least the four main wheels associated with its variables, within "
            "class '_wheels'.");
        // Set before SetActive(false), because deactivation leads to onDisable, which skips
        // restoreRestMeshes only when _error is set; keepRestMeshes has not run yet at this point.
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
        // A component that was only switched off and on can still have its sequence running; the
        // flags then belong to that sequence and are left for it to clear.
        changinGears = false;
        changinGearsAuto = false;
        pendingAutoShifts_ = 0;
        pendingThrottleUpShiftGear_ = 0;
    }
    applySubsteps();
    if (!activeTerrain_optional) activeTerrain_optional = engine::Terrain::activeTerrain();
    // Paired with restoreRestMeshes in onDisable, which relies on this call having been made.
    presentation_->keepRestMeshes(*this);
    _AISettings._AIisInControl = false;
}

// Corrects settings before they are used: 0 gears become 1, 15 become 12, and a save period of 0
// or less becomes 5 seconds.
void RodoVehicleController::checkSetUp() {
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
}

void RodoVehicleController::onStart() {
    // Only a stored 1 turns this on; a missing entry counts as 0.
    _sounds.PodePenteTurbina = runtime().prefs().getInt("PenteTurbina", 0) == 1;
    if (_error) return;
    // A terrain later in the scene file is created after this vehicle was enabled.
    if (!activeTerrain_optional) activeTerrain_optional = engine::Terrain::activeTerrain();
    // Has to come before setValues, which takes TempoParaSalvar as the repeat period and
    // fuelSaving_ to decide whether to read the stored level.
    checkSetUp();
    // The switches are copied once. onFrame tests enableLightsOnStart, onPhysicsStep
    // enableDamageOnStart and onAfterFrame enableSkidMarksOnStart, so changing the original
    // settings later has no effect on those tests.
    enableLightsOnStart = _lights.enableLights;
    enableDamageOnStart = _damage.enableDamage;
    enableSkidMarksOnStart = _skidMarks.enableSkidMarks;
    enableParticlesOnStart = _particles.enableParticles;

    presentation_->setUpCameraLayers(*this);
    presentation_->setUpCameras(*this);
    // Must run before wheelSetUp, which loops over the wheelColliderList and uses the
    // constVehicleHeightStart that are filled here.
    setValues();
    wheelSetUp();
    presentation_->setUpParticles(*this);

    // The flags are cleared and the lights put out before setUpLights, so that anything it
    // switches on is not undone here.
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

    // Guarantees at least one door entry: the null added to an empty list is replaced by a new
    // object in the loop below.
    if (doorPosition.empty()) doorPosition.push_back(nullptr);
    for (engine::GameObject*& door : doorPosition) {
        if (!door || !runtime().isAlive(door)) {
            door = runtime().CreateGameObject("doorPos");
            door->transform().setPosition(self.position());
        }
        door->transform().setRotation(self.rotation());
        // Parenting with true keeps the world position and rotation, so a door placed in the scene
        // stays where it is and from now on moves with the vehicle.
        door->transform().SetParent(&self, true);
    }

    indexCamera = 0;
    // The vehicle may already have been entered between onEnable and onStart. A player then gets
    // camera 0; otherwise -1 matches no entry and switches them all off.
    EnableCameras(_vehicleState == ControlState::isPlayer ? 0 : -1);

    wheelColliderList.clear();
    // wheelColliderList is built without nulls, so later loops use its entries unchecked. Only
    // extra wheels can lack a collider here, as onEnable refuses a vehicle whose main wheels do.
    forEachWheel([&](WheelClass& w) {
        if (w.wheelCollider)
            wheelColliderList.push_back(w.wheelCollider);
        else
            runtime().log().warning("The vehicle " + gameObject()->name +
                                    " has an extra wheel without a wheel collider; it is ignored.");
    });

    const bool saved = fuelSaving_ && runtime().prefs().hasKey(NomeParaSalvar);
    currentFuelLiters =
        saved ? runtime().prefs().getFloat(NomeParaSalvar, static_cast<float>(_fuel.capacityInLiters))
              : static_cast<float>(_fuel.capacityInLiters);
    // NaN compares false with everything, so the test for below 0 would let it through; isfinite
    // catches it, along with infinity. Such a level becomes an empty tank.
    if (!std::isfinite(currentFuelLiters) || currentFuelLiters < 0) currentFuelLiters = 0;
    const float period = static_cast<float>(TempoParaSalvar);
    // Drops a timer left from an earlier run, so that two never save side by side; the first save
    // comes one full period from now.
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

    // The marker's world position is turned into the vehicle's own coordinates; without a marker
    // the vehicle's origin is used.
    const Vector3 com = _vehiclePhysicStabilizers.centerOfMass
                            ? self.InverseTransformPoint(_vehiclePhysicStabilizers.centerOfMass->position())
                            : Vector3{};
    rb.setCenterOfMass(com);

    // Back in world space to compare the two sides. Distances of 2.01 + 2.01 on the right and 2.00
    // + 2.00 on the left differ by 0.02, over the 0.015 limit, so a steeringAssist of 0.5 becomes
    // 0.25. Extra wheels do not count.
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

    // Records the steering wheel's rest angle about the axis it turns on, z or y; without a model
    // the value stays as it was.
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
    // Custom friction changes only the slip and value points; stiffness comes from _groundFriction
    // in both branches.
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
        // Half way along the suspension's travel, leaving room both to compress and to extend.
        spring.targetPosition = 0.5f;
        wc->suspensionSpring = spring;
        wc->mass = static_cast<float>(_wheels.wheelMass);
        wc->suspensionDistance = _suspension.constVehicleHeightStart;
    }
    // When this is off, the friction already set on the colliders stays as it is.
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
    // Cleared first so that nothing uses it from here on. The link is told only if it and its
    // object still live, since a closing scene may destroy them before the vehicle.
    _sceneController = nullptr;
    if (link && !link->isDestroyed() && runtime().isAlive(link->gameObject())) link->unregisterVehicle(*this);
}

// ---------------------------------------------------------------------------------------------------------
// Control states and cameras.

void RodoVehicleController::EnterInVehicle(bool isPlayer) {
    // A player can enter a free vehicle or take over from the automatic driver; the automatic
    // driver gets only a free one. Other requests change nothing.
    const bool free = _vehicleState == ControlState::isNull;
    const bool takeOver = isPlayer && _vehicleState == ControlState::isAI;
    if (!free && !takeOver) return;
    if (isPlayer) {
        _vehicleState = ControlState::isPlayer;
        // EnableCameras does not alter indexCamera, so leaving and entering again brings back the
        // same view.
        EnableCameras(indexCamera);
    } else {
        _vehicleState = ControlState::isAI;
        // The automatic driver supplies only throttle and steering, so the gears are made
        // automatic and the hand brake is released for it.
        automaticGears = true;
        EnableCameras(-1);
        handBrakeTrue = false;
        handBrakeSoundWasPlayed = true;
    }
}

void RodoVehicleController::ExitTheVehicle() {
    if (!isDriven()) return;
    // onFrame sees this state and stops a running engine the next time it runs.
    _vehicleState = ControlState::isNull;
    EnableCameras(-1);
    // With manual gears the hand brake is left as the driver set it.
    if (automaticGears) {
        handBrakeTrue = true;
        handBrakeSoundWasPlayed = true;
    }
}

// Switches on the one camera at nextIndex and the rest off; an index outside the list, such as -1,
// leaves them all off.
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
// The frame, physics and after-frame steps.

void RodoVehicleController::readWheelContacts() {
    wheelFDIsGrounded = _wheels.rightFrontWheel.wheelCollider->isGrounded();
    wheelFEIsGrounded = _wheels.leftFrontWheel.wheelCollider->isGrounded();
    wheelTDIsGrounded = _wheels.rightRearWheel.wheelCollider->isGrounded();
    wheelTEIsGrounded = _wheels.leftRearWheel.wheelCollider->isGrounded();
    // The extra wheels are added below, so a six-wheeler with all wheels down gives 6, not 4.
    groundedWheels = static_cast<int>(wheelFDIsGrounded) + static_cast<int>(wheelFEIsGrounded) +
                     static_cast<int>(wheelTDIsGrounded) + static_cast<int>(wheelTEIsGrounded);
    for (const WheelClass& w : _wheels.extraWheels)
        if (w.wheelCollider && w.wheelCollider->isGrounded()) ++groundedWheels;
}

void RodoVehicleController::onFrame() {
    if (_error || !rodo_Rigidbody) return;
    if (_vehicleState == ControlState::isAI) automaticGears = true;
    // Metres per second to km/h: 10 m/s gives 36. Computed early, since the rest of the frame and
    // the physics steps until the next frame read it.
    KMh = rodo_Rigidbody->velocity().magnitude() * 3.6f;
    DiscoverAverageRpm();
    // An undriven vehicle does not keep its engine running; ExitTheVehicle relies on this instead
    // of stopping it itself.
    if (_vehicleState == ControlState::isNull && theEngineIsRunning) StartEngineSequence(false);
    if (isDriven()) {
        // A player must press past half way, an automatic driver hardly at all. With the ramp of
        // 0.25 a second in RodoAIFollowTargetExample, 0.05 is passed after about 0.2 seconds.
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
    // Comes last, so the inputs it writes act from the next physics step and the next frame's
    // engine and gear code.
    if (_AISettings._enableTheUseOfAI) aiUpdate();
}

bool RodoVehicleController::isAsleep() const {
    return rodo_Rigidbody && rodo_Rigidbody->IsSleeping();
}

bool RodoVehicleController::standingStill() const {
    // steppedSteer_ is an exact copy of the last step's angle, so the slightest steering counts as
    // movement.
    if (KMh > 0.1f || finalAngleDegress != steppedSteer_) return false;
    if (rodo_Rigidbody->angularVelocity().sqrMagnitude() > 0.05f * 0.05f) return false;
    bool braked = false;
    for (const engine::WheelCollider* wc : wheelColliderList) {
        if (wc->motorTorque != 0) return false;
        braked = braked || wc->brakeTorque > 0;
    }
    // At least one wheel must be braked, so an unbraked vehicle at rest on a slope is not taken as
    // parked; an empty wheel list also gives false.
    return braked;
}

void RodoVehicleController::wakeOnControlChange() {
    // A sleeping body would not notice these changes by itself. The new values are stored only
    // after the comparison; the other way round no change would ever be seen.
    if (currentGear != steppedGear_ || handBrakeTrue != steppedHandBrake_ || _vehicleState != steppedState_)
        rodo_Rigidbody->WakeUp();
    steppedGear_ = currentGear;
    steppedHandBrake_ = handBrakeTrue;
    steppedState_ = _vehicleState;
}

void RodoVehicleController::onPhysicsStep() {
    if (_error || !rodo_Rigidbody) return;
    readWheelContacts();
    fixedDeltaTime = laws::stepLength(engine::Time::fixedDeltaTime());
    if (isDriven()) {
        VehicleSteeringWheel();
        if (!_suspension.vehicleCustomHeights.empty()) SetGeneralSuspensionHeight();
    }
    // Placed before the sleep test below, so that a new gear, hand brake setting or driver wakes
    // the body within this step.
    wakeOnControlChange();
    engine::sim::Body* body = rodo_Rigidbody->simBody();
    bool controlsSet = false;
    if (body && body->isSleeping()) {
        // Asleep, the aids would only be lost. The wheels' controls are still set, and any change of
        // them wakes the body in time for this step's aids.
        ApplyTorque();
        Brakes();
        controlsSet = true;
        // An undisturbed vehicle braked to a standstill skips the rest of the step, its torque and
        // brakes being set already. In any other case it is woken and the step goes on.
        if (!body->wheelsDisturbed() && standingStill()) {
            steppedSteer_ = finalAngleDegress;
            return;
        }
        body->wakeUp();
    }
    // Standing still, the aids act as ever but no longer keep the body awake.
    if (body) body->forcesWake = !standingStill();
    StabilizeMotorBrakeForce();
    // Upright gives 1, tilted by 60 degrees 0.5, and on its side 0, which is raised to
    // downForceAngleFactor. The absolute value makes a vehicle on its roof count as upright.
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
    // Torque and brakes were already set if the body was asleep when the step began; calling them
    // again would run them twice in one step.
    if (!controlsSet) {
        ApplyTorque();
        Brakes();
    }
    extraGravityAndDownForce();
    // Unlike the group above, this also runs for a driven vehicle at a standstill.
    if (_vehiclePhysicStabilizers.stabilizeTireSlips && (isDriven() || KMh > 0.1f))
        for (engine::WheelCollider* wc : wheelColliderList) SetWheelForces(wc);
    if (!_damage.deformMesh.meshes.empty() && enableDamageOnStart) presentation_->damage(*this);
    coastingResistance();
    if (isDriven()) antiLockForce();
    // Back to normal, so that forces applied outside this step wake the body again.
    if (body) body->forcesWake = true;
    // Stored last, because standingStill needs the previous step's angle until here.
    steppedSteer_ = finalAngleDegress;
}

void RodoVehicleController::onAfterFrame() {
    if (_error) return;
    if (enableSkidMarksOnStart) {
        if (KMh > 0.01f) {
            presentation_->skidMarks(*this);
        } else {
            forEachWheel([](WheelClass& w) { w.generateSkidBool = false; });
        }
    }
    // Cameras are moved only for a player, and hold still while time is stopped or nearly so.
    if (cameraCount() > 0 && engine::Time::timeScale() > 0.02f && _vehicleState == ControlState::isPlayer)
        presentation_->cameras(*this);
}

void RodoVehicleController::onCollisionEnter(const engine::Collision&) {
    presentation_->impact(*this);
}
void RodoVehicleController::onCollisionStay(const engine::Collision&) {
    // One flag serves all contacts: parting from one of two touching objects clears it, and the
    // next stay call for the other sets it again.
    colliding = true;
}
void RodoVehicleController::onCollisionExit(const engine::Collision&) {
    colliding = false;
}

// ---------------------------------------------------------------------------------------------------------
// The automatic driver.

void RodoVehicleController::aiUpdate() {
    VehicleAISettings& ai = _AISettings;
    // Can run every frame while the driver is active; the state test makes it enter the vehicle
    // only when it is free.
    const auto takeControl = [&] {
        ai._AIisInControl = true;
        if (_vehicleState == ControlState::isNull) EnterInVehicle(false);
    };
    if (!_sceneController || _sceneController->isDestroyed()) {
        ai.AIIsActive = false;
        ai._AIisInControl = false;
    } else if (_sceneController->currentVehicleController() == this) {
        if (_vehicleState == ControlState::isPlayer) {
            // The player has priority. A driver such as RodoAIFollowTargetExample sets AIIsActive
            // again each frame, so it has to be cleared each frame too.
            ai.AIIsActive = false;
            ai._AIisInControl = false;
        } else if (ai.AIIsActive) {
            takeControl();
        }
    } else if (ai.AIIsActive) {
        takeControl();
    } else {
        ai._AIisInControl = false;
        // A driver that switched itself off gives up the vehicle here, and ExitTheVehicle then
        // sets the hand brake because the gears are automatic.
        if (_vehicleState == ControlState::isAI) ExitTheVehicle();
    }
    if (ai._AIisInControl) {
        // Published for the driver, which needs the steering limit to turn an angle into an input
        // from -1 to 1.
        ai.vehicleMaxSteerAngle = _steeringWheel.maxAngle;
        // Limits what the driver wrote before the rest of the vehicle reads it: 3 becomes 1.
        ai._AIVerticalInput = Mathf::Clamp(ai._AIVerticalInput, -1.0f, 1.0f);
        ai._AIHorizontalInput = Mathf::Clamp(ai._AIHorizontalInput, -1.0f, 1.0f);
        verticalInput = ai._AIVerticalInput;
        horizontalInput = ai._AIHorizontalInput;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Reflection.

void rvDescribe(engine::RecordBuilder<RodoVehicleController>& b, RodoVehicleController*) {
    // Working state such as KMh and currentGear is described along with the settings, while
    // internal bookkeeping such as steppedGear_ and pendingAutoShifts_ is left out.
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
    // This and the three switches after it are overwritten in onStart from the settings of their
    // groups.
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
    // Rebuilt by setValues from the wheels in _wheels, so entries described here do not outlast
    // the start.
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
    // Looked up again on each enable, which replaces a link set beforehand.
    RV_FIELD(_sceneController);
    RV_FIELD(NomeParaSalvar);
    RV_FIELD(TempoParaSalvar);
    // Listed as operations, so they can be reached by name; renaming one affects such callers as
    // well as the C++ code.
    RV_OP(EnterInVehicle);
    RV_OP(ExitTheVehicle);
    RV_OP(SaveFuel);
    RV_OP(StartEngineSequence);
    RV_OP(TryStartEngine);
    RV_OP(ChangeGears);
    RV_OP(EnableCameras);
}

}  // namespace game

// Stands outside namespace game, which is why the type is written with its full name.
RV_DEFINE_TYPE(game::RodoVehicleController)
RV_DEFINE_TYPE(game::VehicleSceneLink)

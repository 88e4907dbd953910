/*
 * Turns the chosen control scheme into one set of driving inputs and decides which vehicle the
 * player is in. Vehicles sit in a list that currentVehicle indexes, and vehicleCode is looked up
 * from it again in each working frame. onCreate checks the set-up, onStart finds the widgets and
 * picks the first vehicle, and onFrame then reads input, handles entering and leaving, and
 * switches far vehicles off. Two coroutines serve as timers by clearing the flags that hold back
 * the next enter or exit and the next prompt check. Once error is set, vehicles are switched off
 * at start and onFrame only keeps the player on.
 */
#include "game/scene/RodoSceneController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/scene/OnScreenSteeringWheel.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

using engine::GameObject;
using engine::Input;
namespace Mathf = engine::Mathf;
using engine::Time;
using engine::Vector3;
using State = RodoVehicleController::ControlState;

namespace {

constexpr float kInteractLock = 0.7f;      // s between two enters/exits
constexpr float kPromptInterval = 0.2f;    // s between two prompt checks
constexpr float kDistanceInterval = 0.2f;  // s between two distance switch-offs
constexpr float kDoorClearance = 0.4f;     // m: radius kept free around a door to leave by it
constexpr float kLiftWhenBlocked = 3.0f;   // m above the first door when every door is blocked

}  // namespace

void rvDescribe(engine::RecordBuilder<RodoSceneController>& b, RodoSceneController*) {
    RV_BASE(VehicleSceneLink);
    RV_FIELD(_verticalInput);
    RV_FIELD(_horizontalInput);
    RV_FIELD(_mouseXInput);
    RV_FIELD(_mouseYInput);
    RV_FIELD(_mouseScrollWheelInput);
    RV_FIELD(selectControls);
    RV_FIELD(controls);
    RV_FIELD(sensitivityOfMobileControls);
    RV_FIELD(_StartingMode);
    RV_FIELD(startingVehicleName);
    RV_FIELD(player);
    RV_FIELD(minDistance);
    RV_FIELD(pressKeyUI);
    RV_FIELD(disableVehicleByDistance);
    RV_FIELD(distanceDisable);
    RV_FIELD(timerOptimizationLoop);
    RV_FIELD(myCanvas);
    RV_FIELD(joystickMove);
    RV_FIELD(joystickRotate);
    RV_FIELD(joystickCamera);
    RV_FIELD(buttonLeft);
    RV_FIELD(buttonRight);
    RV_FIELD(buttonUp);
    RV_FIELD(buttonDown);
    RV_FIELD(buttonScrollUp);
    RV_FIELD(buttonScrollDown);
    RV_FIELD(androidInputVolant);
    RV_FIELD(enterOrExitVehicleText);
    RV_FIELD(verticalInput);
    RV_FIELD(horizontalInput);
    RV_FIELD(mouseXInput);
    RV_FIELD(mouseYInput);
    RV_FIELD(mouseScrollWheelInput);
    RV_FIELD(blockedInteraction);
    RV_FIELD(enterAndExitBoolMobile);
    RV_FIELD(enterAndExitTextBool);
    RV_FIELD(sceneName);
    RV_FIELD(controllerTemp);
    RV_FIELD(RodobuttonHorizontal);
    RV_FIELD(RodobuttonVertical);
    RV_FIELD(currentVehicle);
    RV_FIELD(vehicleCode);
    RV_FIELD(pause);
    RV_FIELD(error);
    RV_FIELD(interactBool);
    RV_FIELD(vectorDirJoystick);
    RV_FIELD(rectT);
    RV_FIELD(centerPoint);
    RV_FIELD(maxAngle);
    RV_FIELD(rotateSpeed);
    RV_FIELD(wheelAngle);
    RV_FIELD(wheelPrevAngle);
    RV_FIELD(wheelBeingHeld);
    RV_FIELD(vehicles);
    RV_FIELD(lastCountOfList);
    RV_OP(CheckEqualKeyCodes);
    RV_OP(SetUpFirstVehicleOnRunTime);
    RV_OP(Mobile_ManualOrAutoGearsButton);
    RV_OP(Mobile_IncreasedGearButton);
    RV_OP(Mobile_DecreasedGearButton);
    RV_OP(Mobile_FlashesRightAlertButton);
    RV_OP(Mobile_FlashesLeftAlertButton);
    RV_OP(Mobile_MainLightsButton);
    RV_OP(Mobile_ExtraLightsButton);
    RV_OP(Mobile_HeadLightsButton);
    RV_OP(Mobile_WarningLightsButton);
    RV_OP(Mobile_ReloadSceneButton);
    RV_OP(Mobile_PauseButton);
    RV_OP(Mobile_StartTheVehicleButton);
    RV_OP(Mobile_EnterAndExitButton);
    RV_OP(Mobile_HornButton);
    RV_OP(Mobile_HandBrakeButton);
    RV_OP(Mobile_SwitchingCamerasInputButton);
    RV_OP(Mobile_ChangeSuspensionHeightInputButton);
}

// ---------------------------------------------------------------------------------------------------------
// Registration

void RodoSceneController::registerVehicle(RodoVehicleController& vehicle) {
    // A second registration of the same object changes nothing. List order matters: currentVehicle
    // is an index into it, and entry 0 is the fallback starting vehicle.
    GameObject* o = vehicle.gameObject();
    if (std::find(vehicles.begin(), vehicles.end(), o) == vehicles.end()) vehicles.push_back(o);
}

void RodoSceneController::unregisterVehicle(RodoVehicleController& vehicle) {
    auto it = std::find(vehicles.begin(), vehicles.end(), vehicle.gameObject());
    // A vehicle that never made it into the list must not move the current index.
    if (it == vehicles.end()) return;
    int index = static_cast<int>(it - vehicles.begin());
    // Keeps the index on the same vehicle when an earlier one goes: with current 2, removing entry
    // 0 gives 1. Removing the current vehicle itself selects the one before it, and at index 0 the
    // clamp holds it at 0. Removing a later entry needs no change.
    if (currentVehicle >= index) currentVehicle = std::clamp(currentVehicle - 1, 0, 9999);
    vehicles.erase(it);
}

// Returns null for an index out of range, an object no longer alive or one without the vehicle
// component. Callers may therefore pass -1 for "nothing chosen", but must test the result.
RodoVehicleController* RodoSceneController::vehicleAt(int index) const {
    if (index < 0 || index >= static_cast<int>(vehicles.size())) return nullptr;
    GameObject* o = vehicles[static_cast<size_t>(index)];
    if (!o || !runtime().isAlive(o)) return nullptr;
    return o->GetComponent<RodoVehicleController>();
}

bool RodoSceneController::inside() const {
    // Any state other than isPlayer counts as outside, so a vehicle that is current but not driven
    // by the player does not.
    return vehicleCode && vehicleCode->_vehicleState == State::isPlayer;
}

std::string RodoSceneController::enterPromptText() const {
    return "Press '" + engine::keyCodeName(controls.enterEndExit) + "' to enter the vehicle.";
}

// ---------------------------------------------------------------------------------------------------------
// Creation check and start-up

void RodoSceneController::onCreate() {
    // Must come before the checks below, since both report by setting this flag.
    error = false;
    CheckEqualKeyCodes();
    // Also controllers whose objects have not been created yet: every object of the scene exists already.
    auto all = runtime().findAllComponents<RodoSceneController>();
    // Destroyed controllers can still be listed and must not count towards the limit of one.
    std::erase_if(all, [](RodoSceneController* c) { return c->isDestroyed(); });
    if (all.size() >= 2) {
        runtime().log().error(
            "Only one controller is allowed per scene, otherwise the controllers would conflict with each "
            "other.");
        error = true;
        // No controller is preferred: each gets the error and is switched off, so the order of
        // creation makes no difference.
        for (RodoSceneController* c : all) {
            c->error = true;
            c->gameObject()->SetActive(false);
        }
    }
}

void RodoSceneController::CheckEqualKeyCodes() {
    auto rows = controls.bindings();
    for (const auto& row : rows) {
        // A row also meets itself in the inner loop, so a unique key counts 1 and a shared key at
        // least 2. Two commands on one key log the message twice, once for each row.
        int same = 0;
        for (const auto& other : rows)
            if (other.key == row.key) ++same;
        if (same > 1) {
            runtime().log().error(
                "There are similar commands in the 'controls' list. Use different keys for each command.");
            error = true;
        }
    }
}

void RodoSceneController::onStart() {
    if (error) {
        for (RodoVehicleController* v : runtime().findAllComponents<RodoVehicleController>())
            v->gameObject()->SetActive(false);
        return;
    }
    // Looks up the widgets and the canvas first, so the pointers are set before the start-up below
    // switches buttons.
    InitializeUI();
    if (vehicles.empty()) {
        if (_StartingMode == StartMode::StartInThePlayer && player) player->SetActive(true);
        EnableOrDisableButtons(false);
        // Zero tells onFrame that no vehicle has been set up yet, so the first one registered
        // later goes through SetUpFirstVehicleOnRunTime.
        lastCountOfList = 0;
        return;
    }
    int chosen = -1;
    for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) {
        RodoVehicleController* v = vehicleAt(i);
        if (!v) continue;
        // Each vehicle is reset before one is entered below, so the start does not depend on
        // states left in the scene.
        v->_vehicleState = State::isNull;
        v->theEngineIsRunning = false;
        if (v->gameObject()->name == startingVehicleName) chosen = i;  // the last match wins
    }
    if (chosen < 0) {
        runtime().log().warning(
            "The name entered in the variable 'Starting Vehicle Name' does not match any vehicles present in "
            "the scene, so the first vehicle of the list will be designated as initial.");
        chosen = 0;
    }
    currentVehicle = chosen;
    vehicleCode = vehicleAt(chosen);

    // Has to precede the tests below: without a player the mode itself is changed to
    // StartInTheVehicle, and the next branch then acts on it.
    if (_StartingMode == StartMode::StartInThePlayer) {
        if (player) {
            player->SetActive(true);
            EnableOrDisableButtons(false);
        } else {
            _StartingMode = StartMode::StartInTheVehicle;
        }
    }
    if (vehicleCode && _StartingMode == StartMode::StartInTheVehicle) {
        if (player) player->SetActive(false);
        vehicleCode->EnterInVehicle(true);
        EnableOrDisableButtons(true);
        // Written after EnterInVehicle, so the vehicle's startOn setting has the last word on
        // whether the engine runs.
        vehicleCode->theEngineIsRunning = vehicleCode->_vehicleSettings.startOn;
    } else if (vehicleCode && _StartingMode == StartMode::AIInControl) {
        vehicleCode->EnterInVehicle(false);
        EnableOrDisableButtons(false);
        vehicleCode->theEngineIsRunning = vehicleCode->_vehicleSettings.startOn;
    }
    // A count above zero keeps onFrame from running the first-vehicle set-up a second time.
    lastCountOfList = static_cast<int>(vehicles.size());
}

void RodoSceneController::InitializeUI() {
    engine::Transform* canvas = transform().Find("Canvas");
    myCanvas = canvas ? canvas->gameObject() : nullptr;
    if (myCanvas) myCanvas->SetActive(true);
    // Paths are relative to the controller's transform. A renamed or missing object gives null
    // without an error, and the input code below treats such a widget as absent.
    auto find = [this](const char* path) -> GameObject* {
        engine::Transform* t = transform().Find(path);
        return t ? t->gameObject() : nullptr;
    };
    joystickMove = find("Canvas/Default/JoystickM");
    joystickRotate = find("Canvas/Default/JoystickR");
    joystickCamera = find("Canvas/Default/RodoJoystickCamera");
    buttonLeft = find("Canvas/Default/RodoButtonLeft");
    buttonRight = find("Canvas/Default/RodoButtonRight");
    buttonUp = find("Canvas/Default/RodoButtonUp");
    buttonDown = find("Canvas/Default/RodoButtonDown");
    buttonScrollUp = find("Canvas/Default/scrollUp");
    buttonScrollDown = find("Canvas/Default/scrollDown");
    androidInputVolant = find("Canvas/Default/volant");
    GameObject* prompt = find("Canvas/Default/enterVehicleText");
    enterOrExitVehicleText = prompt ? prompt->GetComponent<engine::Text>() : nullptr;
    if (enterOrExitVehicleText) {
        enterOrExitVehicleText->text = enterPromptText();
        showPrompt(false);
    }
    enterAndExitTextBool = false;
    interactBool = false;
    enterAndExitBoolMobile = false;
    sceneName = runtime().activeSceneName();
    SetVoidsOnMobileButtons();
    if (androidInputVolant) {
        // Replaces the field's earlier value: the wheel turns a full circle each way, so readInput
        // maps 180 degrees to 180 / 360 = 0.5 of full steering.
        maxAngle = 360.0f;
        rotateSpeed = 360.0f;
        InitEventsSystem();
        UpdateRect();
    }
    timerOptimizationLoop = 0;
}

// The counterpart of onStart for a list that was empty and has just received its first vehicle; it
// applies the same start modes to entry 0.
void RodoSceneController::SetUpFirstVehicleOnRunTime() {
    currentVehicle = 0;
    vehicleCode = vehicleAt(0);
    if (!vehicleCode) return;
    switch (_StartingMode) {
        case StartMode::StartInTheVehicle:
            // A player who is already walking around is not pulled into a vehicle that appears
            // later; the vehicle is taken only when no active player exists.
            if (!player || !player->activeSelf()) {
                vehicleCode->EnterInVehicle(true);
                EnableOrDisableButtons(true);
                vehicleCode->theEngineIsRunning = vehicleCode->_vehicleSettings.startOn;
            }
            break;
        case StartMode::AIInControl:
            vehicleCode->EnterInVehicle(false);
            EnableOrDisableButtons(false);
            vehicleCode->theEngineIsRunning = vehicleCode->_vehicleSettings.startOn;
            break;
        case StartMode::StartInThePlayer:
            vehicleCode->ExitTheVehicle();
            EnableOrDisableButtons(false);
            break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Frame step

void RodoSceneController::onFrame() {
    const float dt = Time::deltaTime();
    // With no vehicles the rest of the step is skipped, including the reload and pause keys, and
    // the player is kept switched on. The zero count re-arms the first-vehicle set-up.
    if (error || vehicles.empty()) {
        lastCountOfList = 0;
        if (player) player->SetActive(true);
        return;
    }
    // Runs once when the list goes from empty to one vehicle; storing 1 stops it from repeating in
    // the next frame.
    if (vehicles.size() == 1 && lastCountOfList == 0) {
        SetUpFirstVehicleOnRunTime();
        lastCountOfList = 1;
    }
    readInput(dt);

    if (controls.enable_reloadScene_Input_key && Input::GetKeyDown(controls.reloadScene))
        runtime().LoadScene(sceneName);

    if (controls.enable_pause_Input_key) {
        // Each frame closes a fixed share of the gap to the target. With a fixed step of 0.02 s
        // that is 0.02 * 5 = 0.1, so pausing takes the scale through 1, 0.9, 0.81 and so on. With
        // the pause key disabled the time scale is left alone.
        if (Input::GetKeyDown(controls.pause)) pause = !pause;
        // Eased on purpose: the picture slows down to a halt and picks up again.
        Time::setTimeScale(
            Mathf::Lerp(Time::timeScale(), pause ? 0.0f : 1.0f, Time::fixedDeltaTime() * 5.0f));
    }

    // Looked up again because the list or the index may have changed since the last frame;
    // inside() depends on it, so it has to come first.
    vehicleCode = vehicleAt(currentVehicle);
    EnableOrDisableButtons(inside());

    // A key press counts for one frame only, whereas the touch flag stays set until it is handled.
    // A touch made during the lock is therefore carried out once the lock ends. The enable switch
    // below applies to both.
    bool requested = Input::GetKeyDown(controls.enterEndExit) || enterAndExitBoolMobile;
    if (requested && !blockedInteraction && player && controls.enable_enterEndExit_Input_key)
        enterOrExit(inside());

    // Entering or leaving above changes what "inside" means for the rest of the step.
    if (player && !enterAndExitTextBool) {
        // Set before the coroutine starts and cleared by it when its wait is over, so only one
        // prompt check is in progress at a time.
        enterAndExitTextBool = true;
        StartCoroutine(WaitToCheckDistance(inside()));
    }
    SetCurrentVehicleInputs();

    if (disableVehicleByDistance) {
        timerOptimizationLoop += dt;
        if (timerOptimizationLoop > kDistanceInterval) {
            timerOptimizationLoop = 0;
            switchVehiclesByDistance(inside());
        }
    }
}

void RodoSceneController::readInput(float dt) {
    const SensibilityControlsMobile& sens = sensitivityOfMobileControls;
    // Reset first because only the windows scheme sets it; a change to a touch scheme must not
    // keep the old value.
    verticalInputIsAnalog = false;
    switch (selectControls) {
        case ControlType::windows:
            verticalInput = Mathf::Clamp(Input::GetAxis(_verticalInput), -1.0f, 1.0f);
            verticalInputIsAnalog = Input::GetAxisIsAnalog(_verticalInput);
            horizontalInput = Mathf::Clamp(Input::GetAxis(_horizontalInput), -1.0f, 1.0f);
            mouseXInput = Input::GetAxis(_mouseXInput);
            mouseYInput = Input::GetAxis(_mouseYInput);
            mouseScrollWheelInput = Input::GetAxis(_mouseScrollWheelInput);
            break;
        case ControlType::mobileJoystick: {
            if (!joystickMove && !joystickRotate) return;  // the values keep their last state
            if (joystickMove) {
                const float h = widgetValue(joystickMove, "Joystick", "joystickHorizontal");
                const float v = widgetValue(joystickMove, "Joystick", "joystickVertical");
                engine::Vector2 d(h, v);
                // Cuts corner positions back to length 1: (1, 1) has length 1.41 and becomes about
                // (0.71, 0.71). Shorter pushes keep their length, so h = 0.4 with v = -0.3 gives a
                // vertical input of -0.5.
                if (d.magnitude() > 1.0f) d = d.normalized();
                // The stick's length is the pedal, so a diagonal push still gives full throttle.
                verticalInput = v < 0 ? -d.magnitude() : d.magnitude();
                // Steering is eased towards the stick, while the throttle above follows it at
                // once.
                horizontalInput = Mathf::Lerp(horizontalInput, h, dt * sens.speedJoystickMove);
            }
            if (joystickRotate) {
                const float h = widgetValue(joystickRotate, "Joystick", "joystickHorizontal");
                const float v = widgetValue(joystickRotate, "Joystick", "joystickVertical");
                mouseXInput = Mathf::Lerp(mouseXInput, h * sens.speedJoystickCamera, dt * 5.0f);
                mouseYInput = Mathf::Lerp(mouseYInput, v * sens.speedJoystickCamera, dt * 5.0f);
            }
            readScrollButtons(dt);
            break;
        }
        case ControlType::mobileButton:
            // Right minus left, so holding both cancels out. If either button is missing, the last
            // value is kept.
            if (buttonLeft && buttonRight)
                RodobuttonHorizontal = widgetValue(buttonRight, "RodoButton", "buttonInput") -
                                       widgetValue(buttonLeft, "RodoButton", "buttonInput");
            readTouchCommon(dt, sens.speedButtonDirection);
            break;
        case ControlType::mobileVolant:
            // A zero maxAngle would divide by zero, so the previous value stays. With a limit of
            // 360, a wheel at -90 degrees gives -0.25.
            if (androidInputVolant && maxAngle != 0.0f) RodobuttonHorizontal = wheelAngle / maxAngle;
            readTouchCommon(dt, sens.speedMobileVolant);
            break;
        case ControlType::mobileAcelerometer:
            // Doubled so that a moderate tilt is enough: a reading of 0.25 gives 0.5, and 0.5 or
            // more gives full steering. It shares the wheel's easing rate.
            RodobuttonHorizontal = Mathf::Clamp(Input::acceleration().x * 2.0f, -1.0f, 1.0f);
            readTouchCommon(dt, sens.speedMobileVolant);
            break;
    }
}

// Shared by the button, wheel and tilt schemes. The caller must have set RodobuttonHorizontal for
// this frame before, because it is the target that horizontalInput is eased towards at
// steeringRate.
void RodoSceneController::readTouchCommon(float dt, float steeringRate) {
    const SensibilityControlsMobile& sens = sensitivityOfMobileControls;
    if (buttonUp && buttonDown)
        RodobuttonVertical = widgetValue(buttonUp, "RodoButton", "buttonInput") -
                             widgetValue(buttonDown, "RodoButton", "buttonInput");
    if (joystickCamera) {
        const float h = widgetValue(joystickCamera, "Joystick", "joystickHorizontal");
        const float v = widgetValue(joystickCamera, "Joystick", "joystickVertical");
        mouseXInput = Mathf::Lerp(mouseXInput, h * sens._speedJoystickCamera, dt * 5.0f);
        mouseYInput = Mathf::Lerp(mouseYInput, v * sens._speedJoystickCamera, dt * 5.0f);
    }
    verticalInput = Mathf::Lerp(verticalInput, RodobuttonVertical, dt * sens.speedButtonMove);
    horizontalInput = Mathf::Lerp(horizontalInput, RodobuttonHorizontal, dt * steeringRate);
    readScrollButtons(dt);
}

void RodoSceneController::readScrollButtons(float dt) {
    if (!buttonScrollUp || !buttonScrollDown) return;
    // Multiplied by dt, so the value is the amount to scroll in this frame, and the total over a
    // second does not depend on the frame rate.
    mouseScrollWheelInput = (widgetValue(buttonScrollUp, "RodoButton", "buttonInput") -
                             widgetValue(buttonScrollDown, "RodoButton", "buttonInput")) *
                            dt * sensitivityOfMobileControls.speedScrollWheelMobile;
}

float RodoSceneController::widgetValue(GameObject* widget, const char* typeName, const char* field) {
    // The touch widgets are read by their reflected fields, so this file does not depend on them.
    engine::Component* c = widget ? widget->componentByTypeName(typeName) : nullptr;
    // An absent widget, component or field reads as 0, the same as a released control, so a
    // misspelt name shows up as a dead control and not as an error.
    if (!c) return 0.0f;
    const engine::FieldInfo* f = c->type().findField(field);
    // The cast below is valid only for a plain float field, so properties and other types are
    // turned away here.
    if (!f || f->isProperty() || f->type != &engine::typeOf<float>()) return 0.0f;
    return *static_cast<const float*>(f->address(c));
}

// ---------------------------------------------------------------------------------------------------------
// Entering and leaving

float RodoSceneController::smallestDoorDistance(const RodoVehicleController& v, const Vector3& from) {
    // Stays infinite when there is no door, which fails the comparison with minDistance, so a
    // vehicle without doors cannot be entered.
    float best = std::numeric_limits<float>::infinity();
    for (GameObject* door : v.doorPosition)
        if (door) best = std::min(best, Vector3::Distance(from, door->transform().position()));
    return best;
}

// The caller has checked that player exists and that no lock is running. Both branches may leave a
// touch request pending if the vehicle concerned is switched off.
void RodoSceneController::enterOrExit(bool isInside) {
    if (!isInside) {
        const Vector3 at = player->transform().position();
        int chosen = -1;
        if (vehicles.size() > 1) {
            // Only switched-on vehicles are candidates; on ties the earlier vehicle and door stay.
            float best = std::numeric_limits<float>::infinity();
            for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) {
                RodoVehicleController* v = vehicleAt(i);
                if (!v || !v->gameObject()->activeInHierarchy()) continue;
                for (GameObject* door : v->doorPosition) {
                    if (!door) continue;
                    float d = Vector3::Distance(at, door->transform().position());
                    if (d < best) {
                        best = d;
                        chosen = i;
                    }
                }
            }
        } else {
            RodoVehicleController* v = vehicleAt(0);
            if (!v || !v->gameObject()->activeInHierarchy()) return;  // a touch request stays pending
            chosen = 0;
        }
        // With no candidate, chosen is still -1 and v is null. Then, as when the door is out of
        // reach, the touch request is dropped, so it cannot fire later when the player happens to
        // walk up to a vehicle.
        RodoVehicleController* v = vehicleAt(chosen);
        if (v && smallestDoorDistance(*v, at) < minDistance)
            enterVehicle(chosen);
        else
            enterAndExitBoolMobile = false;
        return;
    }
    RodoVehicleController* v = vehicleCode;
    if (!v || !v->gameObject()->activeInHierarchy()) return;
    exitVehicle(*v);
}

// The index must belong to a vehicle that exists, since the result of vehicleAt is used unchecked;
// enterOrExit has tested it. The lock keeps the next request from reversing this one at once.
void RodoSceneController::enterVehicle(int index) {
    currentVehicle = index;
    vehicleCode = vehicleAt(index);
    vehicleCode->EnterInVehicle(true);
    player->SetActive(false);
    blockedInteraction = true;
    enterAndExitBoolMobile = false;
    StartCoroutine(WaitToInteract());
}

void RodoSceneController::exitVehicle(RodoVehicleController& vehicle) {
    // Comes before the player is switched on: the walker's onEnable turns itself off again if the
    // current vehicle is still in the isPlayer state.
    vehicle.ExitTheVehicle();
    GameObject* firstDoor = nullptr;
    GameObject* freeDoor = nullptr;
    // The first free door in list order wins, not the nearest. The first existing door is
    // remembered as the fallback if all are blocked, and a vehicle without doors uses its own
    // position.
    for (GameObject* door : vehicle.doorPosition) {
        if (!door) continue;
        if (!firstDoor) firstDoor = door;
        if (!CheckObstacles(door)) {
            freeDoor = door;
            break;
        }
    }
    if (freeDoor)
        player->transform().setPosition(freeDoor->transform().position());
    else if (firstDoor)
        player->transform().setPosition(firstDoor->transform().position() + Vector3::up() * kLiftWhenBlocked);
    else
        player->transform().setPosition(vehicle.transform().position() + Vector3::up() * kLiftWhenBlocked);
    // Switched on only after the move, so the player appears at the door and not at the place
    // where the vehicle was entered.
    player->SetActive(true);
    blockedInteraction = true;
    enterAndExitBoolMobile = false;
    StartCoroutine(WaitToInteract());
}

bool RodoSceneController::CheckObstacles(GameObject* door) const {
    // A missing door counts as blocked. The sphere tested below, 0.4 m, is slightly wider than the
    // walker's 0.35 m capsule.
    if (!door) return true;
    // Trigger volumes (zones, toll lanes) are no obstacle to standing there.
    auto hits = engine::Physics::OverlapSphere(door->transform().position(), kDoorClearance,
                                               engine::Physics::DefaultRaycastLayers,
                                               engine::QueryTriggerInteraction::Ignore);
    return !hits.empty();
}

engine::Coroutine RodoSceneController::WaitToInteract() {
    co_await engine::WaitForSeconds(kInteractLock);
    blockedInteraction = false;
}

// isInsideTheCar is the state at the start of the check; a change during the wait is seen by the
// next check, so the prompt can lag by about 0.2 s.
engine::Coroutine RodoSceneController::WaitToCheckDistance(bool isInsideTheCar) {
    interactBool = false;
    if (isInsideTheCar) {
        showPrompt(false);
    } else if (player) {
        const Vector3 at = player->transform().position();
        for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) {
            RodoVehicleController* v = vehicleAt(i);
            if (!v || !v->isActiveAndEnabled()) continue;
            for (GameObject* door : v->doorPosition)
                if (door && Vector3::Distance(at, door->transform().position()) < minDistance)
                    interactBool = true;
        }
        // The text names a key, so it is shown only with the keyboard scheme; interactBool is
        // worked out in the touch schemes too.
        showPrompt(interactBool && pressKeyUI && selectControls == ControlType::windows);
    }
    co_await engine::WaitForSeconds(kPromptInterval);
    // Lets onFrame start the next check.
    enterAndExitTextBool = false;
}

void RodoSceneController::showPrompt(bool show) {
    if (!enterOrExitVehicleText) return;
    GameObject* o = enterOrExitVehicleText->gameObject();
    if (o->activeSelf() != show) o->SetActive(show);
}

// Distances are measured from the driven vehicle or, on foot, from the player. If there is
// neither, nothing is switched.
void RodoSceneController::switchVehiclesByDistance(bool isInside) {
    Vector3 from;
    if (isInside && vehicleCode) {
        from = vehicleCode->transform().position();
    } else if (!isInside && player) {
        from = player->transform().position();
    } else {
        return;
    }
    for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) {
        // Takes the object straight from the list, active or not, so a vehicle switched off here
        // is switched on again once it is within range and still listed.
        GameObject* o = vehicles[static_cast<size_t>(i)];
        if (!o || !runtime().isAlive(o)) continue;
        bool near = Vector3::Distance(from, o->transform().position()) < distanceDisable;
        // The driven vehicle is at distance 0 from itself, which is not below a distanceDisable of
        // 0; this keeps it on for such a setting too. On foot, the current vehicle is treated like
        // the others.
        if (isInside && i == currentVehicle) near = true;
        if (o->activeSelf() != near) o->SetActive(near);
    }
}

}  // namespace game

RV_DEFINE_TYPE(game::RodoSceneController)

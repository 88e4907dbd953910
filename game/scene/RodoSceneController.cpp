#include "game/scene/RodoSceneController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "game/scene/OnScreenSteeringWheel.h"
#include "game/vehicle/RodoVehicleController.h"

#if __has_include("engine/physics/Physics.h")
#include "engine/physics/Physics.h"
#define RODOVIA_SCENE_HAS_PHYSICS_QUERIES 1
#endif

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

bool keyDown(bool enabled, engine::KeyCode key) {
    return enabled && Input::GetKeyDown(key);
}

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
    GameObject* o = vehicle.gameObject();
    if (std::find(vehicles.begin(), vehicles.end(), o) == vehicles.end()) vehicles.push_back(o);
}

void RodoSceneController::unregisterVehicle(RodoVehicleController& vehicle) {
    auto it = std::find(vehicles.begin(), vehicles.end(), vehicle.gameObject());
    // A vehicle that never made it into the list must not move the current index.
    if (it == vehicles.end()) return;
    int index = static_cast<int>(it - vehicles.begin());
    if (currentVehicle >= index) currentVehicle = std::clamp(currentVehicle - 1, 0, 9999);
    vehicles.erase(it);
}

RodoVehicleController* RodoSceneController::vehicleAt(int index) const {
    if (index < 0 || index >= static_cast<int>(vehicles.size())) return nullptr;
    GameObject* o = vehicles[static_cast<size_t>(index)];
    if (!o || !runtime().isAlive(o)) return nullptr;
    return o->GetComponent<RodoVehicleController>();
}

bool RodoSceneController::inside() const {
    return vehicleCode && vehicleCode->_vehicleState == State::isPlayer;
}

std::string RodoSceneController::enterPromptText() const {
    return "Press '" + engine::keyCodeName(controls.enterEndExit) + "' to enter the vehicle.";
}

// ---------------------------------------------------------------------------------------------------------
// Creation check and start-up

void RodoSceneController::onCreate() {
    error = false;
    CheckEqualKeyCodes();
    // Also controllers whose objects have not been created yet: every object of the scene exists already.
    auto all = runtime().findAllComponents<RodoSceneController>();
    std::erase_if(all, [](RodoSceneController* c) { return c->isDestroyed(); });
    if (all.size() >= 2) {
        runtime().log().error(
            "Only one controller is allowed per scene, otherwise the controllers would conflict with each "
            "other.");
        error = true;
        for (RodoSceneController* c : all) {
            c->error = true;
            c->gameObject()->SetActive(false);
        }
    }
}

void RodoSceneController::CheckEqualKeyCodes() {
    auto rows = controls.bindings();
    for (const auto& row : rows) {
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
    InitializeUI();
    if (vehicles.empty()) {
        if (_StartingMode == StartMode::StartInThePlayer && player) player->SetActive(true);
        EnableOrDisableButtons(false);
        lastCountOfList = 0;
        return;
    }
    int chosen = -1;
    for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) {
        RodoVehicleController* v = vehicleAt(i);
        if (!v) continue;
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
        vehicleCode->theEngineIsRunning = vehicleCode->_vehicleSettings.startOn;
    } else if (vehicleCode && _StartingMode == StartMode::AIInControl) {
        vehicleCode->EnterInVehicle(false);
        EnableOrDisableButtons(false);
        vehicleCode->theEngineIsRunning = vehicleCode->_vehicleSettings.startOn;
    }
    lastCountOfList = static_cast<int>(vehicles.size());
}

void RodoSceneController::InitializeUI() {
    engine::Transform* canvas = transform().Find("Canvas");
    myCanvas = canvas ? canvas->gameObject() : nullptr;
    if (myCanvas) myCanvas->SetActive(true);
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
        maxAngle = 360.0f;
        rotateSpeed = 360.0f;
        InitEventsSystem();
        UpdateRect();
    }
    timerOptimizationLoop = 0;
}

void RodoSceneController::SetUpFirstVehicleOnRunTime() {
    currentVehicle = 0;
    vehicleCode = vehicleAt(0);
    if (!vehicleCode) return;
    switch (_StartingMode) {
        case StartMode::StartInTheVehicle:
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
    if (error || vehicles.empty()) {
        lastCountOfList = 0;
        if (player) player->SetActive(true);
        return;
    }
    if (vehicles.size() == 1 && lastCountOfList == 0) {
        SetUpFirstVehicleOnRunTime();
        lastCountOfList = 1;
    }
    readInput(dt);

    if (keyDown(controls.enable_reloadScene_Input_key, controls.reloadScene)) runtime().LoadScene(sceneName);

    if (controls.enable_pause_Input_key) {
        if (Input::GetKeyDown(controls.pause)) pause = !pause;
        // Eased on purpose: the picture slows down to a halt and picks up again.
        Time::setTimeScale(
            Mathf::Lerp(Time::timeScale(), pause ? 0.0f : 1.0f, Time::fixedDeltaTime() * 5.0f));
    }

    vehicleCode = vehicleAt(currentVehicle);
    EnableOrDisableButtons(inside());

    bool requested = Input::GetKeyDown(controls.enterEndExit) || enterAndExitBoolMobile;
    if (requested && !blockedInteraction && player && controls.enable_enterEndExit_Input_key)
        enterOrExit(inside());

    // Entering or leaving above changes what "inside" means for the rest of the step.
    if (player && !enterAndExitTextBool) {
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
    switch (selectControls) {
        case ControlType::windows:
            verticalInput = Mathf::Clamp(Input::GetAxis(_verticalInput), -1.0f, 1.0f);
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
                if (d.magnitude() > 1.0f) d = d.normalized();
                // The stick's length is the pedal, so a diagonal push still gives full throttle.
                verticalInput = v < 0 ? -d.magnitude() : d.magnitude();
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
            if (buttonLeft && buttonRight)
                RodobuttonHorizontal = widgetValue(buttonRight, "RodoButton", "buttonInput") -
                                       widgetValue(buttonLeft, "RodoButton", "buttonInput");
            readTouchCommon(dt, sens.speedButtonDirection);
            break;
        case ControlType::mobileVolant:
            if (androidInputVolant && maxAngle != 0.0f) RodobuttonHorizontal = wheelAngle / maxAngle;
            readTouchCommon(dt, sens.speedMobileVolant);
            break;
        case ControlType::mobileAcelerometer:
            RodobuttonHorizontal = Mathf::Clamp(Input::acceleration().x * 2.0f, -1.0f, 1.0f);
            readTouchCommon(dt, sens.speedMobileVolant);
            break;
    }
}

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
    mouseScrollWheelInput = (widgetValue(buttonScrollUp, "RodoButton", "buttonInput") -
                             widgetValue(buttonScrollDown, "RodoButton", "buttonInput")) *
                            dt * sensitivityOfMobileControls.speedScrollWheelMobile;
}

float RodoSceneController::widgetValue(GameObject* widget, const char* typeName, const char* field) {
    // The touch widgets are read by their reflected fields, so this file does not depend on them.
    engine::Component* c = widget ? widget->componentByTypeName(typeName) : nullptr;
    if (!c) return 0.0f;
    const engine::FieldInfo* f = c->type().findField(field);
    if (!f || f->isProperty() || f->type != &engine::typeOf<float>()) return 0.0f;
    return *static_cast<const float*>(f->address(c));
}

// ---------------------------------------------------------------------------------------------------------
// Entering and leaving

float RodoSceneController::smallestDoorDistance(const RodoVehicleController& v, const Vector3& from) {
    float best = std::numeric_limits<float>::infinity();
    for (GameObject* door : v.doorPosition)
        if (door) best = std::min(best, Vector3::Distance(from, door->transform().position()));
    return best;
}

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
    vehicle.ExitTheVehicle();
    GameObject* firstDoor = nullptr;
    GameObject* freeDoor = nullptr;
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
    player->SetActive(true);
    blockedInteraction = true;
    enterAndExitBoolMobile = false;
    StartCoroutine(WaitToInteract());
}

bool RodoSceneController::CheckObstacles(GameObject* door) const {
    if (!door) return true;
#ifdef RODOVIA_SCENE_HAS_PHYSICS_QUERIES
    // Trigger volumes (zones, toll lanes) are no obstacle to standing there.
    auto hits = engine::Physics::OverlapSphere(door->transform().position(), kDoorClearance,
                                               engine::Physics::DefaultRaycastLayers,
                                               engine::QueryTriggerInteraction::Ignore);
    return !hits.empty();
#else
    return false;
#endif
}

engine::Coroutine RodoSceneController::WaitToInteract() {
    co_await engine::WaitForSeconds(kInteractLock);
    blockedInteraction = false;
}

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
        showPrompt(interactBool && pressKeyUI && selectControls == ControlType::windows);
    }
    co_await engine::WaitForSeconds(kPromptInterval);
    enterAndExitTextBool = false;
}

void RodoSceneController::showPrompt(bool show) {
    if (!enterOrExitVehicleText) return;
    GameObject* o = enterOrExitVehicleText->gameObject();
    if (o->activeSelf() != show) o->SetActive(show);
}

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
        GameObject* o = vehicles[static_cast<size_t>(i)];
        if (!o || !runtime().isAlive(o)) continue;
        bool near = Vector3::Distance(from, o->transform().position()) < distanceDisable;
        if (isInside && i == currentVehicle) near = true;
        if (o->activeSelf() != near) o->SetActive(near);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Input routing

void RodoSceneController::SetCurrentVehicleInputs() {
    RodoVehicleController* v = vehicleCode;
    if (!v || v->_vehicleState != State::isPlayer) return;
    v->verticalInput = verticalInput;
    v->horizontalInput = horizontalInput;
    v->mouseXInput = mouseXInput;
    v->mouseYInput = mouseYInput;
    v->mouseScrollWheelInput = mouseScrollWheelInput;

    if (selectControls != ControlType::windows) {
        if (v->automaticGears) v->handBrakeTrue = false;
        return;
    }
    const Controls& c = controls;
    if (keyDown(c.enable_manualOrAutoGears_Input_key, c.manualOrAutoGears))
        v->automaticGears = !v->automaticGears;

    if (c.enable_handBrakeInput_Input_key) {
        if (v->automaticGears)
            v->handBrakeTrue = Input::GetKey(c.handBrakeInput);
        else if (Input::GetKeyDown(c.handBrakeInput))
            v->handBrakeTrue = !v->handBrakeTrue;
    }

    if (!v->automaticGears) {
        if (keyDown(c.enable_increasedGear_Input_key, c.increasedGear) &&
            v->currentGear < v->_vehicleTorque.numberOfGears && !v->changinGears)
            v->ChangeGears(v->currentGear + 1);
        if (keyDown(c.enable_decreasedGear_Input_key, c.decreasedGear) && v->currentGear >= 0 &&
            !v->changinGears)
            v->ChangeGears(v->currentGear - 1);
    }

    if (keyDown(c.enable_hornInput_Input_key, c.hornInput)) v->hornIsOn = true;

    if (keyDown(c.enable_switchingCameras_Input_key, c.switchingCameras)) {
        if (v->indexCamera < v->cameraCount() - 1)
            ++v->indexCamera;
        else
            v->indexCamera = 0;
        v->EnableCameras(v->indexCamera);
    }

    if (c.enable_startTheVehicle_Input_key && v->youCanCall) {
        bool startKey = Input::GetKeyDown(c.startTheVehicle);
        if (!v->theEngineIsRunning) {
            bool byThrottle = std::abs(verticalInput) > 0.5f && v->_vehicleSettings.turnOnWhenAccelerating;
            if (startKey || byThrottle) v->TryStartEngine();
        } else if (startKey) {
            v->StartEngineSequence(false);
        }
    }

    if (keyDown(c.enable_changeSuspensionHeight_Input_key, c.changeSuspensionHeight) &&
        !v->_suspension.vehicleCustomHeights.empty()) {
        int n = static_cast<int>(v->_suspension.vehicleCustomHeights.size());
        v->_suspension.indexCustomSuspensionHeight = (v->_suspension.indexCustomSuspensionHeight + 1) % n;
    }

    if (keyDown(c.enable_mainLightsInput_Input_key, c.mainLightsInput)) {
        if (!v->lowLightOn && !v->highLightOn) {
            v->lowLightOn = true;
            v->brakeLightsIntensity = 0.5f;
        } else if (v->lowLightOn && !v->highLightOn) {
            v->lowLightOn = false;
            v->highLightOn = true;
            v->brakeLightsIntensity = 0.5f;
        } else if (!v->lowLightOn && v->highLightOn) {
            v->highLightOn = false;
            v->brakeLightsIntensity = 0.0f;
        }
    }

    if (keyDown(c.enable_headlightsInput_Input_key, c.headlightsInput)) v->headlightsOn = !v->headlightsOn;

    if (keyDown(c.enable_flashesRightAlert_Input_key, c.flashesRightAlert) && !v->alertOn) {
        if (!v->rightBlinkersOn) {
            v->rightBlinkersOn = true;
            v->leftBlinkersOn = false;
            v->disableBlinkers1 = true;
        } else {
            v->rightBlinkersOn = false;
            v->leftBlinkersOn = false;
            v->disableBlinkers1 = false;
        }
    }
    if (keyDown(c.enable_flashesLeftAlert_Input_key, c.flashesLeftAlert) && !v->alertOn) {
        if (!v->leftBlinkersOn) {
            v->leftBlinkersOn = true;
            v->rightBlinkersOn = false;
            v->disableBlinkers1 = true;
        } else {
            v->leftBlinkersOn = false;
            v->rightBlinkersOn = false;
            v->disableBlinkers1 = false;
        }
    }

    if (keyDown(c.enable_warningLightsInput_Input_key, c.warningLightsInput)) {
        v->alertOn = !v->alertOn;
        v->rightBlinkersOn = v->alertOn;
        v->leftBlinkersOn = v->alertOn;
    }

    if (keyDown(c.enable_extraLightsInput_Input_key, c.extraLightsInput))
        v->extraLightsOn = !v->extraLightsOn;
}

void RodoSceneController::EnableOrDisableButtons(bool insideInCar) {
    auto show = [](GameObject* o, bool on) {
        if (o && o->activeSelf() != on) o->SetActive(on);
    };
    auto showButton = [&show](engine::Button* b, bool on) {
        if (b) show(b->gameObject(), on);
    };
    const Controls& c = controls;
    if (selectControls == ControlType::windows) {
        for (GameObject* o : {joystickMove, joystickRotate, joystickCamera, buttonLeft, buttonRight, buttonUp,
                              buttonDown, buttonScrollUp, buttonScrollDown, androidInputVolant})
            show(o, false);
        for (const auto& row : c.bindings()) showButton(row.button, false);
        return;
    }

    RodoVehicleController* v = vehicleCode;
    const bool in = insideInCar && v;
    const bool manual = in && !v->automaticGears;
    showButton(c.manualOrAutoGearsMobileButton, in && c.enable_manualOrAutoGears_Button_Mobile);
    showButton(c.increasedGearMobileButton, manual && c.enable_increasedGear_Button_Mobile);
    showButton(c.decreasedGearMobileButton, manual && c.enable_decreasedGear_Button_Mobile);
    const bool indicators = in && v->rodovs_useWarningOrFlashingLights;
    showButton(c.flashesRightAlertMobileButton, indicators && c.enable_flashesRightAlert_Button_Mobile);
    showButton(c.flashesLeftAlertMobileButton, indicators && c.enable_flashesLeftAlert_Button_Mobile);
    showButton(c.warningLightsMobileButton, indicators && c.enable_warningLightsInput_Button_Mobile);
    showButton(c.mainLightsMobileButton,
               in && v->rodovs_useMainLights && c.enable_mainLightsInput_Button_Mobile);
    showButton(c.headlightsMobileButton,
               in && v->rodovs_useHeadLights && c.enable_headlightsInput_Button_Mobile);
    showButton(c.extraLightsMobileButton,
               in && v->rodovs_useExtraLights && c.enable_extraLightsInput_Button_Mobile);
    showButton(c.reloadSceneMobileButton, c.enable_reloadScene_Button_Mobile);
    showButton(c.pauseMobileButton, c.enable_pause_Button_Mobile);
    showButton(c.startTheVehicleMobileButton, in && c.enable_startTheVehicle_Button_Mobile);
    showButton(c.enterEndExitMobileButton, player && c.enable_enterEndExit_Button_Mobile);
    showButton(c.hornMobileButton, in && v->_sounds.hornSound && c.enable_hornInput_Button_Mobile);
    showButton(c.handBrakeMobileButton, manual && c.enable_handBrakeInput_Button_Mobile);
    showButton(c.switchingCamerasMobileButton,
               in && v->cameraCount() > 1 && c.enable_switchingCameras_Button_Mobile);
    showButton(c.changeSuspensionHeightMobileButton, in && !v->_suspension.vehicleCustomHeights.empty() &&
                                                         c.enable_changeSuspensionHeight_Button_Mobile);

    // L: 1 orbit look with zoom, 2 look only, anything else (also right after a camera switch) no look.
    const int look = in ? v->cameraTypeIndice : 0;
    const bool lookControl = look == 1 || look == 2;
    const bool zoom = look == 1;
    const bool cameraStick = in && v->cameraCount() > 0 && lookControl;
    const bool joystickScheme = selectControls == ControlType::mobileJoystick;
    show(joystickMove, in && joystickScheme);
    show(joystickRotate, in && joystickScheme && lookControl);
    show(joystickCamera, !joystickScheme && cameraStick);
    show(buttonScrollUp, zoom);
    show(buttonScrollDown, zoom);
    show(buttonLeft, in && selectControls == ControlType::mobileButton);
    show(buttonRight, in && selectControls == ControlType::mobileButton);
    show(buttonUp, in && !joystickScheme);
    show(buttonDown, in && !joystickScheme);
    show(androidInputVolant, in && selectControls == ControlType::mobileVolant);
}

// ---------------------------------------------------------------------------------------------------------
// Touch set-up and command buttons

void RodoSceneController::SetVoidsOnMobileButtons() {
    Controls& c = controls;
    engine::Runtime* rt = &runtime();
    GameObject* self = gameObject();
    // The handler checks the controller is still there: a button may live outside its tree.
    auto wire = [rt, self, this](engine::Button* button, bool& enabled, void (RodoSceneController::*op)()) {
        if (!button) {
            enabled = false;
            return;
        }
        button->onClick.ReplaceAllListeners([rt, self, this, op] {
            if (rt->isAlive(self) && !isDestroyed()) (this->*op)();
        });
    };
    wire(c.manualOrAutoGearsMobileButton, c.enable_manualOrAutoGears_Button_Mobile,
         &RodoSceneController::Mobile_ManualOrAutoGearsButton);
    wire(c.increasedGearMobileButton, c.enable_increasedGear_Button_Mobile,
         &RodoSceneController::Mobile_IncreasedGearButton);
    wire(c.decreasedGearMobileButton, c.enable_decreasedGear_Button_Mobile,
         &RodoSceneController::Mobile_DecreasedGearButton);
    wire(c.flashesRightAlertMobileButton, c.enable_flashesRightAlert_Button_Mobile,
         &RodoSceneController::Mobile_FlashesRightAlertButton);
    wire(c.flashesLeftAlertMobileButton, c.enable_flashesLeftAlert_Button_Mobile,
         &RodoSceneController::Mobile_FlashesLeftAlertButton);
    wire(c.mainLightsMobileButton, c.enable_mainLightsInput_Button_Mobile,
         &RodoSceneController::Mobile_MainLightsButton);
    wire(c.extraLightsMobileButton, c.enable_extraLightsInput_Button_Mobile,
         &RodoSceneController::Mobile_ExtraLightsButton);
    wire(c.headlightsMobileButton, c.enable_headlightsInput_Button_Mobile,
         &RodoSceneController::Mobile_HeadLightsButton);
    wire(c.warningLightsMobileButton, c.enable_warningLightsInput_Button_Mobile,
         &RodoSceneController::Mobile_WarningLightsButton);
    wire(c.reloadSceneMobileButton, c.enable_reloadScene_Button_Mobile,
         &RodoSceneController::Mobile_ReloadSceneButton);
    wire(c.pauseMobileButton, c.enable_pause_Button_Mobile, &RodoSceneController::Mobile_PauseButton);
    wire(c.startTheVehicleMobileButton, c.enable_startTheVehicle_Button_Mobile,
         &RodoSceneController::Mobile_StartTheVehicleButton);
    wire(c.enterEndExitMobileButton, c.enable_enterEndExit_Button_Mobile,
         &RodoSceneController::Mobile_EnterAndExitButton);
    wire(c.hornMobileButton, c.enable_hornInput_Button_Mobile, &RodoSceneController::Mobile_HornButton);
    wire(c.handBrakeMobileButton, c.enable_handBrakeInput_Button_Mobile,
         &RodoSceneController::Mobile_HandBrakeButton);
    wire(c.switchingCamerasMobileButton, c.enable_switchingCameras_Button_Mobile,
         &RodoSceneController::Mobile_SwitchingCamerasInputButton);
    wire(c.changeSuspensionHeightMobileButton, c.enable_changeSuspensionHeight_Button_Mobile,
         &RodoSceneController::Mobile_ChangeSuspensionHeightInputButton);
}

void RodoSceneController::InitEventsSystem() {
    if (!androidInputVolant) return;
    auto* wheel = androidInputVolant->GetComponent<OnScreenSteeringWheel>();
    if (!wheel) wheel = androidInputVolant->AddComponent<OnScreenSteeringWheel>();
    wheel->sceneController = this;
}

void RodoSceneController::UpdateRect() {
    if (!androidInputVolant) return;
    if (auto* wheel = androidInputVolant->GetComponent<OnScreenSteeringWheel>()) wheel->attach(*this);
}

RodoVehicleController* RodoSceneController::drivenVehicle() const {
    RodoVehicleController* v = vehicleAt(currentVehicle);
    return v && v->_vehicleState == State::isPlayer ? v : nullptr;
}

void RodoSceneController::Mobile_ManualOrAutoGearsButton() {
    if (error || !controls.enable_manualOrAutoGears_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) v->automaticGears = !v->automaticGears;
}

void RodoSceneController::Mobile_IncreasedGearButton() {
    if (error || !controls.enable_increasedGear_Button_Mobile) return;
    RodoVehicleController* v = drivenVehicle();
    if (v && v->currentGear < v->_vehicleTorque.numberOfGears && !v->changinGears)
        v->ChangeGears(v->currentGear + 1);
}

void RodoSceneController::Mobile_DecreasedGearButton() {
    if (error || !controls.enable_decreasedGear_Button_Mobile) return;
    RodoVehicleController* v = drivenVehicle();
    if (v && v->currentGear >= 0 && !v->changinGears) v->ChangeGears(v->currentGear - 1);
}

void RodoSceneController::Mobile_FlashesRightAlertButton() {
    if (error || !controls.enable_flashesRightAlert_Button_Mobile) return;
    RodoVehicleController* v = drivenVehicle();
    if (!v || v->alertOn) return;
    v->rightBlinkersOn = !v->rightBlinkersOn;
    v->leftBlinkersOn = false;
    v->disableBlinkers1 = v->rightBlinkersOn;
}

void RodoSceneController::Mobile_FlashesLeftAlertButton() {
    if (error || !controls.enable_flashesLeftAlert_Button_Mobile) return;
    RodoVehicleController* v = drivenVehicle();
    if (!v || v->alertOn) return;
    v->leftBlinkersOn = !v->leftBlinkersOn;
    v->rightBlinkersOn = false;
    v->disableBlinkers1 = v->leftBlinkersOn;
}

void RodoSceneController::Mobile_MainLightsButton() {
    if (error || !controls.enable_mainLightsInput_Button_Mobile) return;
    RodoVehicleController* v = drivenVehicle();
    if (!v) return;
    if (!v->lowLightOn && !v->highLightOn) {
        v->lowLightOn = true;
        v->brakeLightsIntensity = 0.5f;
    } else if (v->lowLightOn && !v->highLightOn) {
        v->lowLightOn = false;
        v->highLightOn = true;
        v->brakeLightsIntensity = 0.5f;
    } else if (!v->lowLightOn && v->highLightOn) {
        v->highLightOn = false;
        v->brakeLightsIntensity = 0.0f;
    }
}

void RodoSceneController::Mobile_ExtraLightsButton() {
    if (error || !controls.enable_extraLightsInput_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) v->extraLightsOn = !v->extraLightsOn;
}

void RodoSceneController::Mobile_HeadLightsButton() {
    if (error || !controls.enable_headlightsInput_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) v->headlightsOn = !v->headlightsOn;
}

void RodoSceneController::Mobile_WarningLightsButton() {
    if (error || !controls.enable_warningLightsInput_Button_Mobile) return;
    RodoVehicleController* v = drivenVehicle();
    if (!v) return;
    v->alertOn = !v->alertOn;
    v->rightBlinkersOn = v->alertOn;
    v->leftBlinkersOn = v->alertOn;
}

void RodoSceneController::Mobile_ReloadSceneButton() {
    if (error || !controls.enable_reloadScene_Button_Mobile) return;
    runtime().LoadScene(sceneName);
}

void RodoSceneController::Mobile_PauseButton() {
    if (error || !controls.enable_pause_Button_Mobile) return;
    pause = !pause;
    Time::setTimeScale(pause ? 0.0f : 1.0f);
}

void RodoSceneController::Mobile_StartTheVehicleButton() {
    if (error || !controls.enable_startTheVehicle_Button_Mobile) return;
    RodoVehicleController* v = drivenVehicle();
    if (!v || !v->youCanCall) return;
    if (v->theEngineIsRunning)
        v->StartEngineSequence(false);
    else
        v->TryStartEngine();  // only with fuel left
}

void RodoSceneController::Mobile_EnterAndExitButton() {
    if (error || !controls.enable_enterEndExit_Button_Mobile) return;
    if (!enterAndExitBoolMobile) enterAndExitBoolMobile = true;
    // The banner gets out of the way of the driving view and comes back on foot.
    for (engine::Component* c : runtime().findAllComponents<engine::Component>()) {
        if (c->isDestroyed() || c->typeName() != "VitrineAds" || !c->isActiveAndEnabled()) continue;
        if (const engine::OperationInfo* op = c->type().findOperation("BotaoBanner")) {
            engine::LoadContext ctx;
            op->call(c, engine::Json::array(), ctx);
        }
        break;
    }
}

void RodoSceneController::Mobile_HornButton() {
    if (error || !controls.enable_hornInput_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) v->hornIsOn = true;
}

void RodoSceneController::Mobile_HandBrakeButton() {
    if (error || !controls.enable_handBrakeInput_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) v->handBrakeTrue = !v->handBrakeTrue;
}

void RodoSceneController::Mobile_SwitchingCamerasInputButton() {
    if (error || !controls.enable_switchingCameras_Button_Mobile) return;
    RodoVehicleController* v = drivenVehicle();
    if (!v) return;
    if (v->indexCamera < v->cameraCount() - 1)
        ++v->indexCamera;
    else
        v->indexCamera = 0;
    v->EnableCameras(v->indexCamera);
}

void RodoSceneController::Mobile_ChangeSuspensionHeightInputButton() {
    if (error || !controls.enable_changeSuspensionHeight_Button_Mobile) return;
    RodoVehicleController* v = drivenVehicle();
    if (!v || v->_suspension.vehicleCustomHeights.empty()) return;
    const int n = static_cast<int>(v->_suspension.vehicleCustomHeights.size());
    v->_suspension.indexCustomSuspensionHeight = (v->_suspension.indexCustomSuspensionHeight + 1) % n;
}

}  // namespace game

// RodoSceneController: the keyboard routing to the driven vehicle.
#include "game/scene/RodoSceneController.h"

#include "engine/input/Input.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

using engine::GameObject;
using engine::Input;
using engine::Vector3;
using State = RodoVehicleController::ControlState;

namespace {

bool keyDown(bool enabled, engine::KeyCode key) {
    return enabled && Input::GetKeyDown(key);
}

}  // namespace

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

}  // namespace game

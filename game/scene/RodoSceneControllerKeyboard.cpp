// RodoSceneController: the keyboard routing to the driven vehicle.
#include "game/scene/RodoSceneController.h"

#include <cmath>

#include "engine/input/Input.h"
#include "game/vehicle/RodoVehicleController.h"
#include "game/vehicle/VehicleCommands.h"

namespace game {

using engine::GameObject;
using engine::Input;
using engine::Vector3;
using State = RodoVehicleController::ControlState;

namespace {

// GetKeyDown reports a key only in the frame it goes down, so a held key yields one command
// instead of one per frame. With the enable flag off the key is not read at all.
bool keyDown(bool enabled, engine::KeyCode key) {
    return enabled && Input::GetKeyDown(key);
}

}  // namespace

// Copies the frame's axes into vehicleCode, then turns key presses into commands. A null vehicle
// or one not in isPlayer gets nothing, so a vehicle under automatic control is not overwritten;
// the axis fields must be filled before the call.
void RodoSceneController::SetCurrentVehicleInputs() {
    RodoVehicleController* v = vehicleCode;
    if (!v || v->_vehicleState != State::isPlayer) return;
    v->verticalInput = verticalInput;
    v->analogPedal = verticalInputIsAnalog;
    v->horizontalInput = horizontalInput;
    v->mouseXInput = mouseXInput;
    v->mouseYInput = mouseYInput;
    v->mouseScrollWheelInput = mouseScrollWheelInput;

    // Touch schemes leave here because their commands come from the Mobile_ handlers. The brake is
    // cleared for automatic gears since the touch hand brake button shows only with manual ones.
    if (selectControls != ControlType::windows) {
        if (v->automaticGears) v->handBrakeTrue = false;
        return;
    }
    const Controls& c = controls;
    if (keyDown(c.enable_manualOrAutoGears_Input_key, c.manualOrAutoGears))
        VehicleCommands::ToggleAutomaticGears(*v);

    // The automatic gearbox holds the hand brake while the key is down; the manual one toggles it.
    if (c.enable_handBrakeInput_Input_key) {
        if (v->automaticGears)
            v->handBrakeTrue = Input::GetKey(c.handBrakeInput);
        else if (Input::GetKeyDown(c.handBrakeInput))
            VehicleCommands::ToggleHandBrake(*v);
    }

    if (!v->automaticGears) {
        if (keyDown(c.enable_increasedGear_Input_key, c.increasedGear)) VehicleCommands::GearUp(*v);
        if (keyDown(c.enable_decreasedGear_Input_key, c.decreasedGear)) VehicleCommands::GearDown(*v);
    }

    if (keyDown(c.enable_hornInput_Input_key, c.hornInput)) VehicleCommands::Horn(*v);
    if (keyDown(c.enable_switchingCameras_Input_key, c.switchingCameras)) VehicleCommands::NextCamera(*v);

    // Throttle alone starts a stopped engine when the vehicle allows it.
    if (c.enable_startTheVehicle_Input_key) {
        // The else keeps a key press and full throttle in one frame from sending this
        // start-or-stop command twice. The throttle threshold works in both directions: -0.6
        // starts a stopped engine, exactly 0.5 does not.
        if (Input::GetKeyDown(c.startTheVehicle))
            VehicleCommands::StartOrStopEngine(*v);
        else if (!v->theEngineIsRunning && std::abs(verticalInput) > 0.5f &&
                 v->_vehicleSettings.turnOnWhenAccelerating)
            VehicleCommands::StartOrStopEngine(*v);
    }

    if (keyDown(c.enable_changeSuspensionHeight_Input_key, c.changeSuspensionHeight))
        VehicleCommands::NextSuspensionHeight(*v);
    if (keyDown(c.enable_mainLightsInput_Input_key, c.mainLightsInput)) VehicleCommands::CycleMainLights(*v);
    if (keyDown(c.enable_headlightsInput_Input_key, c.headlightsInput)) VehicleCommands::ToggleHeadlights(*v);
    if (keyDown(c.enable_flashesRightAlert_Input_key, c.flashesRightAlert))
        VehicleCommands::RightIndicator(*v);
    if (keyDown(c.enable_flashesLeftAlert_Input_key, c.flashesLeftAlert)) VehicleCommands::LeftIndicator(*v);
    if (keyDown(c.enable_warningLightsInput_Input_key, c.warningLightsInput))
        VehicleCommands::ToggleHazards(*v);
    if (keyDown(c.enable_extraLightsInput_Input_key, c.extraLightsInput))
        VehicleCommands::ToggleExtraLights(*v);
}

}  // namespace game

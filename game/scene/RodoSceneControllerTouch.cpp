// RodoSceneController: the touch buttons, their wiring and which of them show.
#include "game/scene/RodoSceneController.h"

#include "engine/input/Input.h"
#include "game/scene/OnScreenSteeringWheel.h"
#include "game/vehicle/RodoVehicleController.h"
#include "game/vehicle/VehicleCommands.h"

namespace game {

using engine::GameObject;
using engine::Input;
using engine::Time;
using engine::Vector3;
using State = RodoVehicleController::ControlState;

// Works out the visibility of each widget afresh from the scheme, the vehicle and the enable
// flags. Nothing here listens for changes, so it has to run again after entering or leaving, a
// gearbox or camera change, or a new scheme.
void RodoSceneController::EnableOrDisableButtons(bool insideInCar) {
    auto show = [](GameObject* o, bool on) {
        // Missing widgets are skipped, and SetActive is called only on a real change, so repeated
        // calls leave settled widgets untouched.
        if (o && o->activeSelf() != on) o->SetActive(on);
    };
    auto showButton = [&show](engine::Button* b, bool on) {
        if (b) show(b->gameObject(), on);
    };
    const Controls& c = controls;
    // The keyboard scheme hides all touch widgets, including the reload and pause buttons that
    // otherwise show on foot too.
    if (selectControls == ControlType::windows) {
        for (GameObject* o : {joystickMove, joystickRotate, joystickCamera, buttonLeft, buttonRight, buttonUp,
                              buttonDown, buttonScrollUp, buttonScrollDown, androidInputVolant})
            show(o, false);
        for (const auto& row : c.bindings()) showButton(row.button, false);
        return;
    }

    RodoVehicleController* v = vehicleCode;
    // True only with a non-null vehicle, which is why every test below may dereference v after `in
    // &&`. The same holds for `manual` and `indicators`, which are built from it.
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
    // Reload and pause do not depend on a vehicle and stay visible on foot. The enter/exit button
    // also shows in both states, but needs an on-foot player object to exist.
    showButton(c.reloadSceneMobileButton, c.enable_reloadScene_Button_Mobile);
    showButton(c.pauseMobileButton, c.enable_pause_Button_Mobile);
    showButton(c.startTheVehicleMobileButton, in && c.enable_startTheVehicle_Button_Mobile);
    showButton(c.enterEndExitMobileButton, player && c.enable_enterEndExit_Button_Mobile);
    showButton(c.hornMobileButton, in && v->_sounds.hornSound && c.enable_hornInput_Button_Mobile);
    showButton(c.handBrakeMobileButton, manual && c.enable_handBrakeInput_Button_Mobile);
    // With a single camera there is nothing to switch to, so the button needs at least two.
    showButton(c.switchingCamerasMobileButton,
               in && v->cameraCount() > 1 && c.enable_switchingCameras_Button_Mobile);
    showButton(c.changeSuspensionHeightMobileButton, in && !v->_suspension.vehicleCustomHeights.empty() &&
                                                         c.enable_changeSuspensionHeight_Button_Mobile);

    // L: 1 orbit look with zoom, 2 look only, anything else (also right after a camera switch) no look.
    const int look = in ? v->cameraTypeIndice : 0;
    // Type 1 gives look and zoom, type 2 look without zoom, and on foot the value 0 gives neither.
    const bool lookControl = look == 1 || look == 2;
    const bool zoom = look == 1;
    const bool cameraStick = in && v->cameraCount() > 0 && lookControl;
    const bool joystickScheme = selectControls == ControlType::mobileJoystick;
    show(joystickMove, in && joystickScheme);
    show(joystickRotate, in && joystickScheme && lookControl);
    // The joystick scheme looks around with joystickRotate and the other touch schemes with
    // joystickCamera, so the two sticks never show together.
    show(joystickCamera, !joystickScheme && cameraStick);
    show(buttonScrollUp, zoom);
    show(buttonScrollDown, zoom);
    show(buttonLeft, in && selectControls == ControlType::mobileButton);
    show(buttonRight, in && selectControls == ControlType::mobileButton);
    // The up and down buttons serve the arrow, steering wheel and tilt schemes alike. Left and
    // right belong to the arrow scheme alone, since the other two steer by wheel or tilt.
    show(buttonUp, in && !joystickScheme);
    show(buttonDown, in && !joystickScheme);
    show(androidInputVolant, in && selectControls == ControlType::mobileVolant);
}

// Connects each command button to its Mobile_ method. Run it before relying on the enable flags,
// because wiring also clears the flag of every button that is not assigned.
void RodoSceneController::SetVoidsOnMobileButtons() {
    Controls& c = controls;
    engine::Runtime* rt = &runtime();
    GameObject* self = gameObject();
    // The handler checks the controller is still there: a button may live outside its tree.
    auto wire = [rt, self, this](engine::Button* button, bool& enabled, void (RodoSceneController::*op)()) {
        if (!button) {
            // `enabled` refers to the flag inside `controls`, so the clearing lasts: the matching
            // Mobile_ method then returns early, and a later call with a button present does not
            // set the flag again.
            enabled = false;
            return;
        }
        // Replacing the listeners instead of adding one keeps a second call from making a single
        // tap run the command twice.
        button->onClick.ReplaceAllListeners([rt, self, this, op] {
            // The order matters: isDestroyed() reads this controller, so it may run only after the
            // runtime has confirmed that the owning object still exists. `rt` and `self` are
            // captured as plain pointers so that this first test does not touch `this`.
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

// Reuses a steering wheel component already on the widget and adds one only if there is none, so
// repeated calls do not stack components. Either way the wheel is pointed at this controller.
void RodoSceneController::InitEventsSystem() {
    if (!androidInputVolant) return;
    auto* wheel = androidInputVolant->GetComponent<OnScreenSteeringWheel>();
    if (!wheel) wheel = androidInputVolant->AddComponent<OnScreenSteeringWheel>();
    wheel->sceneController = this;
}

// Hands the controller to the wheel's attach(). It does nothing while the widget has no wheel
// component, so InitEventsSystem must come first on a widget set up without one.
void RodoSceneController::UpdateRect() {
    if (!androidInputVolant) return;
    if (auto* wheel = androidInputVolant->GetComponent<OnScreenSteeringWheel>()) wheel->attach(*this);
}

// Looks the vehicle up in the list through currentVehicle instead of using vehicleCode as the
// keyboard path does. The result is null for an empty slot and for a vehicle the player is not
// driving, so callers need just one test.
RodoVehicleController* RodoSceneController::drivenVehicle() const {
    RodoVehicleController* v = vehicleAt(currentVehicle);
    return v && v->_vehicleState == State::isPlayer ? v : nullptr;
}

// The vehicle buttons below share this pattern: a set-up error or a cleared flag stops the
// command, and a tap without a driven vehicle has no effect. The flag is tested here as well as in
// the display code, so hiding the button is not the only guard.
void RodoSceneController::Mobile_ManualOrAutoGearsButton() {
    if (error || !controls.enable_manualOrAutoGears_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) VehicleCommands::ToggleAutomaticGears(*v);
}

// The gearbox mode is not tested here, unlike in the keyboard path; EnableOrDisableButtons offers
// the gear buttons only while automaticGears is off.
void RodoSceneController::Mobile_IncreasedGearButton() {
    if (error || !controls.enable_increasedGear_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) VehicleCommands::GearUp(*v);
}

void RodoSceneController::Mobile_DecreasedGearButton() {
    if (error || !controls.enable_decreasedGear_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) VehicleCommands::GearDown(*v);
}

void RodoSceneController::Mobile_FlashesRightAlertButton() {
    if (error || !controls.enable_flashesRightAlert_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) VehicleCommands::RightIndicator(*v);
}

void RodoSceneController::Mobile_FlashesLeftAlertButton() {
    if (error || !controls.enable_flashesLeftAlert_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) VehicleCommands::LeftIndicator(*v);
}

void RodoSceneController::Mobile_MainLightsButton() {
    if (error || !controls.enable_mainLightsInput_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) VehicleCommands::CycleMainLights(*v);
}

void RodoSceneController::Mobile_ExtraLightsButton() {
    if (error || !controls.enable_extraLightsInput_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) VehicleCommands::ToggleExtraLights(*v);
}

void RodoSceneController::Mobile_HeadLightsButton() {
    if (error || !controls.enable_headlightsInput_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) VehicleCommands::ToggleHeadlights(*v);
}

void RodoSceneController::Mobile_WarningLightsButton() {
    if (error || !controls.enable_warningLightsInput_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) VehicleCommands::ToggleHazards(*v);
}

// Needs no driven vehicle, so it also works on foot; the scene to load is the one named in
// sceneName.
void RodoSceneController::Mobile_ReloadSceneButton() {
    if (error || !controls.enable_reloadScene_Button_Mobile) return;
    runtime().LoadScene(sceneName);
}

// The first tap sets the time scale to 0 and the next one sets it to 1. Resuming does not restore
// an earlier scale, so a slow-motion value set elsewhere would be lost.
void RodoSceneController::Mobile_PauseButton() {
    if (error || !controls.enable_pause_Button_Mobile) return;
    pause = !pause;
    Time::setTimeScale(pause ? 0.0f : 1.0f);
}

// One button both starts and stops the engine, through the same command as the keyboard's start
// key.
void RodoSceneController::Mobile_StartTheVehicleButton() {
    if (error || !controls.enable_startTheVehicle_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) VehicleCommands::StartOrStopEngine(*v);
}

// Only records a request for the frame step, which does the actual entering or leaving. Further
// taps before then merge into the one pending request. The driven vehicle is not consulted,
// because the request must also work on foot.
void RodoSceneController::Mobile_EnterAndExitButton() {
    if (error || !controls.enable_enterEndExit_Button_Mobile) return;
    if (!enterAndExitBoolMobile) enterAndExitBoolMobile = true;
    // The banner gets out of the way of the driving view and comes back on foot.
    for (engine::Component* c : runtime().findAllComponents<engine::Component>()) {
        // The banner component is recognised by its type name, so this code does not depend on its
        // class. Renaming that type would make the search find nothing, without any error.
        // Destroyed and inactive components are passed over.
        if (c->isDestroyed() || c->typeName() != "VitrineAds" || !c->isActiveAndEnabled()) continue;
        // The operation is also looked up by name and called with an empty argument list; if the
        // type does not offer it, the banner is left alone.
        if (const engine::OperationInfo* op = c->type().findOperation("BotaoBanner")) {
            engine::LoadContext ctx;
            op->call(c, engine::Json::array(), ctx);
        }
        // Stops at the first active match, even if it had no such operation, so further banners
        // are not called.
        break;
    }
}

void RodoSceneController::Mobile_HornButton() {
    if (error || !controls.enable_hornInput_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) VehicleCommands::Horn(*v);
}

// Toggles the brake, which suits the manual gearbox. With automatic gears SetCurrentVehicleInputs
// clears handBrakeTrue on each touch-scheme call, so a brake set here would not last.
void RodoSceneController::Mobile_HandBrakeButton() {
    if (error || !controls.enable_handBrakeInput_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) VehicleCommands::ToggleHandBrake(*v);
}

// A camera switch can change cameraTypeIndice, and with it the look sticks and zoom buttons that
// EnableOrDisableButtons shows.
void RodoSceneController::Mobile_SwitchingCamerasInputButton() {
    if (error || !controls.enable_switchingCameras_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) VehicleCommands::NextCamera(*v);
}

void RodoSceneController::Mobile_ChangeSuspensionHeightInputButton() {
    if (error || !controls.enable_changeSuspensionHeight_Button_Mobile) return;
    if (RodoVehicleController* v = drivenVehicle()) VehicleCommands::NextSuspensionHeight(*v);
}

}  // namespace game

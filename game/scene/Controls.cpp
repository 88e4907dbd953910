/*
 * Gives code that handles all commands alike a uniform view of the separately named fields, and
 * withdraws touch input where no button exists. bindings copies the current flags, so
 * disableMissingButtons has to run before it for the rows to show the cleared touch flags.
 */
#include "game/scene/Controls.h"

namespace game {

// Builds a fresh table on each call. The rows are copies: changing a key or flag in one does not
// reach the fields, and a table taken earlier does not follow later changes.
std::array<Controls::Binding, Controls::kCommandCount> Controls::bindings() const {
    // Each row is filled by position: name, key, key flag, touch flag, button. The fields in the
    // struct are declared in another order, with the flags first, and swapping the two flags here
    // would still compile.
    return {{
        {"manualOrAutoGears", manualOrAutoGears, enable_manualOrAutoGears_Input_key,
         enable_manualOrAutoGears_Button_Mobile, manualOrAutoGearsMobileButton},
        {"increasedGear", increasedGear, enable_increasedGear_Input_key, enable_increasedGear_Button_Mobile,
         increasedGearMobileButton},
        {"decreasedGear", decreasedGear, enable_decreasedGear_Input_key, enable_decreasedGear_Button_Mobile,
         decreasedGearMobileButton},
        {"flashesRightAlert", flashesRightAlert, enable_flashesRightAlert_Input_key,
         enable_flashesRightAlert_Button_Mobile, flashesRightAlertMobileButton},
        {"flashesLeftAlert", flashesLeftAlert, enable_flashesLeftAlert_Input_key,
         enable_flashesLeftAlert_Button_Mobile, flashesLeftAlertMobileButton},
        {"mainLightsInput", mainLightsInput, enable_mainLightsInput_Input_key,
         enable_mainLightsInput_Button_Mobile, mainLightsMobileButton},
        {"extraLightsInput", extraLightsInput, enable_extraLightsInput_Input_key,
         enable_extraLightsInput_Button_Mobile, extraLightsMobileButton},
        {"headlightsInput", headlightsInput, enable_headlightsInput_Input_key,
         enable_headlightsInput_Button_Mobile, headlightsMobileButton},
        {"warningLightsInput", warningLightsInput, enable_warningLightsInput_Input_key,
         enable_warningLightsInput_Button_Mobile, warningLightsMobileButton},
        {"reloadScene", reloadScene, enable_reloadScene_Input_key, enable_reloadScene_Button_Mobile,
         reloadSceneMobileButton},
        {"pause", pause, enable_pause_Input_key, enable_pause_Button_Mobile, pauseMobileButton},
        {"startTheVehicle", startTheVehicle, enable_startTheVehicle_Input_key,
         enable_startTheVehicle_Button_Mobile, startTheVehicleMobileButton},
        {"enterEndExit", enterEndExit, enable_enterEndExit_Input_key, enable_enterEndExit_Button_Mobile,
         enterEndExitMobileButton},
        {"hornInput", hornInput, enable_hornInput_Input_key, enable_hornInput_Button_Mobile,
         hornMobileButton},
        {"handBrakeInput", handBrakeInput, enable_handBrakeInput_Input_key,
         enable_handBrakeInput_Button_Mobile, handBrakeMobileButton},
        {"switchingCameras", switchingCameras, enable_switchingCameras_Input_key,
         enable_switchingCameras_Button_Mobile, switchingCamerasMobileButton},
        {"changeSuspensionHeight", changeSuspensionHeight, enable_changeSuspensionHeight_Input_key,
         enable_changeSuspensionHeight_Button_Mobile, changeSuspensionHeightMobileButton},
    }};
}

// Works in one direction only. A flag that is already false stays false even if its button exists,
// and a button assigned after the call does not turn its flag back on. Calling it again is
// harmless. The key flags are left alone, so a command without a button can still be used from the
// keyboard.
void Controls::disableMissingButtons() {
    if (!manualOrAutoGearsMobileButton) enable_manualOrAutoGears_Button_Mobile = false;
    if (!increasedGearMobileButton) enable_increasedGear_Button_Mobile = false;
    if (!decreasedGearMobileButton) enable_decreasedGear_Button_Mobile = false;
    if (!flashesRightAlertMobileButton) enable_flashesRightAlert_Button_Mobile = false;
    if (!flashesLeftAlertMobileButton) enable_flashesLeftAlert_Button_Mobile = false;
    // The lights, horn and hand brake commands keep "Input" in the flag's name but drop it in the
    // button's, so one name cannot be formed from the other by swapping the ending.
    if (!mainLightsMobileButton) enable_mainLightsInput_Button_Mobile = false;
    if (!extraLightsMobileButton) enable_extraLightsInput_Button_Mobile = false;
    if (!headlightsMobileButton) enable_headlightsInput_Button_Mobile = false;
    if (!warningLightsMobileButton) enable_warningLightsInput_Button_Mobile = false;
    if (!reloadSceneMobileButton) enable_reloadScene_Button_Mobile = false;
    if (!pauseMobileButton) enable_pause_Button_Mobile = false;
    if (!startTheVehicleMobileButton) enable_startTheVehicle_Button_Mobile = false;
    if (!enterEndExitMobileButton) enable_enterEndExit_Button_Mobile = false;
    if (!hornMobileButton) enable_hornInput_Button_Mobile = false;
    if (!handBrakeMobileButton) enable_handBrakeInput_Button_Mobile = false;
    if (!switchingCamerasMobileButton) enable_switchingCameras_Button_Mobile = false;
    // These lines do not go through the table, so a new command needs its own line here; the
    // compiler will not report a forgotten one.
    if (!changeSuspensionHeightMobileButton) enable_changeSuspensionHeight_Button_Mobile = false;
}

}  // namespace game

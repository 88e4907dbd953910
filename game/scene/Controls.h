// The key bindings of the scene controller: for each of the 17 vehicle and scene commands, whether its key
// and its touch button work, the key, and the touch button. The table order is the order commands are
// checked for duplicate keys and wired to touch buttons.
#pragma once

#include <array>

#include "engine/core/Reflect.h"
#include "engine/input/Button.h"
#include "engine/input/KeyCode.h"

namespace game {

// Every command is a group of four fields: key flag, touch flag, key, button. By default both
// flags are on, the 17 keys are all different and no button is set, so disableMissingButtons on an
// untouched object clears every touch flag.
struct Controls {
    // The two flags are independent: the key can be off while the touch button works, and the
    // other way round.
    bool enable_manualOrAutoGears_Input_key = true;
    // Starts true although the button below starts null; disableMissingButtons brings the two into
    // line.
    bool enable_manualOrAutoGears_Button_Mobile = true;
    // The key field's name is also the text used as the command's name in bindings(), here and in
    // the other groups.
    engine::KeyCode manualOrAutoGears = engine::KeyCode::O;
    // A plain pointer that this struct never frees; null means the command has no touch button.
    engine::Button* manualOrAutoGearsMobileButton = nullptr;

    bool enable_increasedGear_Input_key = true;
    bool enable_increasedGear_Button_Mobile = true;
    // The two gear commands default to modifier keys, which are bound here like any other key.
    engine::KeyCode increasedGear = engine::KeyCode::LeftShift;
    engine::Button* increasedGearMobileButton = nullptr;

    bool enable_decreasedGear_Input_key = true;
    bool enable_decreasedGear_Button_Mobile = true;
    engine::KeyCode decreasedGear = engine::KeyCode::LeftControl;
    engine::Button* decreasedGearMobileButton = nullptr;

    // The right signal defaults to E and the left to Q, so on a QWERTY keyboard the keys lie on
    // the matching sides.
    bool enable_flashesRightAlert_Input_key = true;
    bool enable_flashesRightAlert_Button_Mobile = true;
    engine::KeyCode flashesRightAlert = engine::KeyCode::E;
    engine::Button* flashesRightAlertMobileButton = nullptr;

    bool enable_flashesLeftAlert_Input_key = true;
    bool enable_flashesLeftAlert_Button_Mobile = true;
    engine::KeyCode flashesLeftAlert = engine::KeyCode::Q;
    engine::Button* flashesLeftAlertMobileButton = nullptr;

    // From this group on, some commands end in "Input". The flags and the key keep that ending,
    // but the button is mainLightsMobileButton without it, which matters when fields are searched
    // for or renamed by pattern.
    bool enable_mainLightsInput_Input_key = true;
    bool enable_mainLightsInput_Button_Mobile = true;
    engine::KeyCode mainLightsInput = engine::KeyCode::L;
    engine::Button* mainLightsMobileButton = nullptr;

    bool enable_extraLightsInput_Input_key = true;
    bool enable_extraLightsInput_Button_Mobile = true;
    engine::KeyCode extraLightsInput = engine::KeyCode::K;
    engine::Button* extraLightsMobileButton = nullptr;

    bool enable_headlightsInput_Input_key = true;
    bool enable_headlightsInput_Button_Mobile = true;
    engine::KeyCode headlightsInput = engine::KeyCode::J;
    engine::Button* headlightsMobileButton = nullptr;

    // The four light commands default to L, K, J and H, neighbours on a QWERTY keyboard; a new
    // default should avoid these as well as the other keys in use.
    bool enable_warningLightsInput_Input_key = true;
    bool enable_warningLightsInput_Button_Mobile = true;
    engine::KeyCode warningLightsInput = engine::KeyCode::H;
    engine::Button* warningLightsMobileButton = nullptr;

    bool enable_reloadScene_Input_key = true;
    bool enable_reloadScene_Button_Mobile = true;
    engine::KeyCode reloadScene = engine::KeyCode::R;
    engine::Button* reloadSceneMobileButton = nullptr;

    bool enable_pause_Input_key = true;
    bool enable_pause_Button_Mobile = true;
    engine::KeyCode pause = engine::KeyCode::P;
    engine::Button* pauseMobileButton = nullptr;

    bool enable_startTheVehicle_Input_key = true;
    bool enable_startTheVehicle_Button_Mobile = true;
    engine::KeyCode startTheVehicle = engine::KeyCode::F;
    engine::Button* startTheVehicleMobileButton = nullptr;

    // The spelling enterEndExit recurs in the flags, the button, the table row and the description
    // below, so a rename has to cover all of them.
    bool enable_enterEndExit_Input_key = true;
    bool enable_enterEndExit_Button_Mobile = true;
    engine::KeyCode enterEndExit = engine::KeyCode::T;
    engine::Button* enterEndExitMobileButton = nullptr;

    bool enable_hornInput_Input_key = true;
    bool enable_hornInput_Button_Mobile = true;
    engine::KeyCode hornInput = engine::KeyCode::B;
    engine::Button* hornMobileButton = nullptr;

    bool enable_handBrakeInput_Input_key = true;
    bool enable_handBrakeInput_Button_Mobile = true;
    engine::KeyCode handBrakeInput = engine::KeyCode::Space;
    engine::Button* handBrakeMobileButton = nullptr;

    bool enable_switchingCameras_Input_key = true;
    bool enable_switchingCameras_Button_Mobile = true;
    engine::KeyCode switchingCameras = engine::KeyCode::C;
    engine::Button* switchingCamerasMobileButton = nullptr;

    // The last group also shows what a new command takes: four fields here, four RV_FIELD lines, a
    // row in bindings(), a line in disableMissingButtons() and a higher kCommandCount.
    bool enable_changeSuspensionHeight_Input_key = true;
    bool enable_changeSuspensionHeight_Button_Mobile = true;
    engine::KeyCode changeSuspensionHeight = engine::KeyCode::I;
    engine::Button* changeSuspensionHeightMobileButton = nullptr;

    // One row of the table, for code that treats every command alike.
    struct Binding {
        // Points at a string literal, so it stays valid however long a copied row is kept.
        const char* name;
        engine::KeyCode key;
        // Two flags of the same type stand side by side and are filled by position, so their order
        // must match the rows in bindings().
        bool keyEnabled;
        bool buttonEnabled;
        // Copied from the field, so it may be null; test it before use, whatever buttonEnabled
        // says.
        engine::Button* button;
    };
    // Must equal the number of rows in bindings(). Extra rows fail to compile, but missing ones
    // leave entries at the end with a null name and both flags false.
    static constexpr int kCommandCount = 17;
    std::array<Binding, kCommandCount> bindings() const;
    // Clears the touch flag of every command whose button is missing (a missing button disables the
    // command for touch input).
    void disableMissingButtons();
};

// Describes the 68 fields, four for each of the 17 commands, in declaration order. The Binding
// rows are left out because they are rebuilt from these fields on demand.
RV_DESCRIBE(Controls) {
    RV_FIELD(enable_manualOrAutoGears_Input_key);
    RV_FIELD(enable_manualOrAutoGears_Button_Mobile);
    RV_FIELD(manualOrAutoGears);
    RV_FIELD(manualOrAutoGearsMobileButton);
    RV_FIELD(enable_increasedGear_Input_key);
    RV_FIELD(enable_increasedGear_Button_Mobile);
    RV_FIELD(increasedGear);
    RV_FIELD(increasedGearMobileButton);
    RV_FIELD(enable_decreasedGear_Input_key);
    RV_FIELD(enable_decreasedGear_Button_Mobile);
    RV_FIELD(decreasedGear);
    RV_FIELD(decreasedGearMobileButton);
    RV_FIELD(enable_flashesRightAlert_Input_key);
    RV_FIELD(enable_flashesRightAlert_Button_Mobile);
    RV_FIELD(flashesRightAlert);
    RV_FIELD(flashesRightAlertMobileButton);
    RV_FIELD(enable_flashesLeftAlert_Input_key);
    RV_FIELD(enable_flashesLeftAlert_Button_Mobile);
    RV_FIELD(flashesLeftAlert);
    RV_FIELD(flashesLeftAlertMobileButton);
    RV_FIELD(enable_mainLightsInput_Input_key);
    RV_FIELD(enable_mainLightsInput_Button_Mobile);
    RV_FIELD(mainLightsInput);
    RV_FIELD(mainLightsMobileButton);
    RV_FIELD(enable_extraLightsInput_Input_key);
    RV_FIELD(enable_extraLightsInput_Button_Mobile);
    RV_FIELD(extraLightsInput);
    RV_FIELD(extraLightsMobileButton);
    RV_FIELD(enable_headlightsInput_Input_key);
    RV_FIELD(enable_headlightsInput_Button_Mobile);
    RV_FIELD(headlightsInput);
    RV_FIELD(headlightsMobileButton);
    RV_FIELD(enable_warningLightsInput_Input_key);
    RV_FIELD(enable_warningLightsInput_Button_Mobile);
    RV_FIELD(warningLightsInput);
    RV_FIELD(warningLightsMobileButton);
    RV_FIELD(enable_reloadScene_Input_key);
    RV_FIELD(enable_reloadScene_Button_Mobile);
    RV_FIELD(reloadScene);
    RV_FIELD(reloadSceneMobileButton);
    RV_FIELD(enable_pause_Input_key);
    RV_FIELD(enable_pause_Button_Mobile);
    RV_FIELD(pause);
    RV_FIELD(pauseMobileButton);
    RV_FIELD(enable_startTheVehicle_Input_key);
    RV_FIELD(enable_startTheVehicle_Button_Mobile);
    RV_FIELD(startTheVehicle);
    RV_FIELD(startTheVehicleMobileButton);
    RV_FIELD(enable_enterEndExit_Input_key);
    RV_FIELD(enable_enterEndExit_Button_Mobile);
    RV_FIELD(enterEndExit);
    RV_FIELD(enterEndExitMobileButton);
    RV_FIELD(enable_hornInput_Input_key);
    RV_FIELD(enable_hornInput_Button_Mobile);
    RV_FIELD(hornInput);
    RV_FIELD(hornMobileButton);
    RV_FIELD(enable_handBrakeInput_Input_key);
    RV_FIELD(enable_handBrakeInput_Button_Mobile);
    RV_FIELD(handBrakeInput);
    RV_FIELD(handBrakeMobileButton);
    RV_FIELD(enable_switchingCameras_Input_key);
    RV_FIELD(enable_switchingCameras_Button_Mobile);
    RV_FIELD(switchingCameras);
    RV_FIELD(switchingCamerasMobileButton);
    // A described name has to match its member, so a renamed field changes here too.
    RV_FIELD(enable_changeSuspensionHeight_Input_key);
    RV_FIELD(enable_changeSuspensionHeight_Button_Mobile);
    RV_FIELD(changeSuspensionHeight);
    RV_FIELD(changeSuspensionHeightMobileButton);
}

}  // namespace game

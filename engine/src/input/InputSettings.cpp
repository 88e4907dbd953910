/*
 * Builds the default axis table for keys, mouse and controller stick. Horizontal and Vertical each
 * appear twice, once for keys and once for the stick, and Input::axis takes whichever entry is
 * further from 0.
 */
#include "engine/input/InputSettings.h"

namespace engine {

std::vector<InputAxis> InputSettings::defaultAxes() {
    auto keys = [](const char* name, KeyCode neg, KeyCode pos, KeyCode altNeg, KeyCode altPos) {
        InputAxis a;
        a.name = name;
        a.negativeButton = neg;
        a.positiveButton = pos;
        a.altNegativeButton = altNeg;
        a.altPositiveButton = altPos;
        return a;
    };
    // Motion is already a per-frame amount, so there is no dead zone or gravity; sensitivity
    // scales it, and 30 units give 3.
    auto mouse = [](const char* name, int axis) {
        InputAxis a;
        a.name = name;
        a.type = AxisType::MouseMovement;
        a.gravity = 0;
        a.dead = 0;
        a.sensitivity = 0.1f;
        a.snap = false;
        a.axis = axis;
        return a;
    };
    // The dead zone hides small drift around the centre: 0.15 reads 0.
    auto stick = [](const char* name, int axis, bool invert) {
        InputAxis a;
        a.name = name;
        a.type = AxisType::JoystickAxis;
        a.gravity = 0;
        a.dead = 0.19f;
        a.sensitivity = 1;
        a.snap = false;
        a.invert = invert;
        a.axis = axis;
        return a;
    };
    return {
        keys("Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D),
        keys("Vertical", KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W),
        mouse("Mouse X", 0),
        mouse("Mouse Y", 1),
        mouse("Mouse ScrollWheel", 2),
        stick("Horizontal", 0, false),
        // Controller sticks report y down; the driving axis wants forward positive.
        stick("Vertical", 1, true),
    };
}

}  // namespace engine

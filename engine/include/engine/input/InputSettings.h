// The named input axes ("Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel") as a table
// players can rebind, and the pointer settings of the interface. Several entries may share a name (a key
// pair and a controller stick); the axis then reads the entry with the largest magnitude.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class AxisType { KeyOrMouseButton, MouseMovement, JoystickAxis };
RV_DESCRIBE_ENUM(AxisType) {
    RV_VALUE(KeyOrMouseButton);
    RV_VALUE(MouseMovement);
    RV_VALUE(JoystickAxis);
}

struct InputAxis {
    std::string name;
    AxisType type = AxisType::KeyOrMouseButton;
    KeyCode negativeButton = KeyCode::None;
    KeyCode positiveButton = KeyCode::None;
    KeyCode altNegativeButton = KeyCode::None;
    KeyCode altPositiveButton = KeyCode::None;
    float gravity = 3.0f;      // units per second back to 0 when no key is held
    float dead = 0.001f;       // magnitudes below this read as 0
    float sensitivity = 3.0f;  // units per second towards the pressed direction; mouse: per pixel or notch
    bool snap = true;          // reversing jumps to 0 before ramping the other way
    bool invert = false;
    int axis = 0;  // mouse movement: 0 x, 1 y, 2 wheel; controller: the stick axis index
};
RV_DESCRIBE(InputAxis) {
    RV_FIELD(name);
    RV_FIELD(type);
    RV_FIELD(negativeButton);
    RV_FIELD(positiveButton);
    RV_FIELD(altNegativeButton);
    RV_FIELD(altPositiveButton);
    RV_FIELD(gravity);
    RV_FIELD(dead);
    RV_FIELD(sensitivity);
    RV_FIELD(snap);
    RV_FIELD(invert);
    RV_FIELD(axis);
}

struct InputSettings {
    std::vector<InputAxis> axes = defaultAxes();
    float dragThreshold = 10.0f;  // screen pixels a pointer moves before a press becomes a drag

    static std::vector<InputAxis> defaultAxes();
};
RV_DESCRIBE(InputSettings) {
    RV_FIELD(axes);
    RV_FIELD(dragThreshold);
}

}  // namespace engine

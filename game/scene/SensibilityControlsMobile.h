// Smoothing speeds of the touch input schemes: how fast the scene controller's control values follow the
// on-screen joysticks, buttons and steering wheel.
#pragma once

#include "engine/core/Reflect.h"

namespace game {

struct SensibilityControlsMobile {
    float speedScrollWheelMobile = 0.5f;  // zoom per second from the zoom buttons
    float speedJoystickMove = 5.0f;       // 1/s, steering smoothing of the joystick scheme
    float speedJoystickCamera = 0.4f;     // look scale of the rotate joystick
    float speedButtonMove = 5.0f;         // 1/s, throttle/brake smoothing of the touch schemes
    float speedButtonDirection = 5.0f;    // 1/s, steering smoothing of the arrow-button scheme
    float _speedJoystickCamera = 0.4f;    // look scale of the camera joystick
    float speedMobileVolant = 10.0f;      // 1/s, steering smoothing of the steering-wheel and tilt schemes
};

RV_DESCRIBE(SensibilityControlsMobile) {
    RV_FIELD(speedScrollWheelMobile);
    RV_FIELD(speedJoystickMove);
    RV_FIELD(speedJoystickCamera);
    RV_FIELD(speedButtonMove);
    RV_FIELD(speedButtonDirection);
    RV_FIELD(_speedJoystickCamera);
    RV_FIELD(speedMobileVolant);
}

}  // namespace game

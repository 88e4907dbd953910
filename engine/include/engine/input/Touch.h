// One finger on the screen as game code reads it: its id, where it is, how far it moved this frame and
// the phase of its life (began, moved, stationary, ended). Positions are screen pixels, origin bottom-left.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
RV_DESCRIBE_ENUM(TouchPhase) {
    RV_VALUE(Began);
    RV_VALUE(Moved);
    RV_VALUE(Stationary);
    RV_VALUE(Ended);
    RV_VALUE(Canceled);
}

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;  // where the finger first touched
    Vector2 deltaPosition;
    float deltaTime = 0;  // unscaled seconds since the touch last changed
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine

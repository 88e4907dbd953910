/*
 * Turns touches on a widget into a held virtual key, a held virtual axis, or both.
 */
#include "engine/input/TouchButton.h"

#include "engine/input/Input.h"

namespace engine {

void TouchButton::OnPointerDown(PointerEventData&) {
    setPressed(true);
}

void TouchButton::OnPointerUp(PointerEventData&) {
    setPressed(false);
}

void TouchButton::onDisable() {
    setPressed(false);
}

void TouchButton::setPressed(bool p) {
    // Passes on changes only, so an up after onDisable does not release twice.
    if (p == pressed_) return;
    pressed_ = p;
    Input* in = Input::instance();
    if (!in) return;
    if (key != KeyCode::None) in->pressVirtualKey(key, p);
    if (!axis.empty()) in->holdVirtualAxis(axis, axisValue, p);
}

}  // namespace engine

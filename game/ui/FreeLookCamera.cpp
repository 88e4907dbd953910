/*
 * Orbits a target: after each frame the held buttons change yaw and pitch, and place() rebuilds
 * the camera's position from those angles, so no error builds up.
 */
#include "game/ui/FreeLookCamera.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace game {

namespace {
bool held(const engine::Button* b) {
    return b && b->isActiveAndEnabled() && b->currentSelectionState() == engine::SelectionState::Pressed;
}
}  // namespace

void FreeLookCamera::onEnable() {
    // Only yaw is reset; pitch keeps its last value.
    yaw = 0.0f;
    place();
}

void FreeLookCamera::onAfterFrame() {
    // Unscaled time keeps the camera turning while the game is paused; at 70 degrees per second,
    // 0.1 s adds 7.
    const float step = turnSpeed * engine::Time::unscaledDeltaTime();
    if (held(left)) yaw -= step;
    if (held(right)) yaw += step;
    if (held(up)) pitch += step;
    if (held(down)) pitch -= step;
    pitch = std::clamp(pitch, minPitch, maxPitch);
    place();
}

void FreeLookCamera::place() {
    if (!target) return;
    const engine::Vector3 focus = target->position() + engine::Vector3{0, height, 0};
    const engine::Quaternion around = engine::Quaternion::Euler(pitch, target->eulerAngles().y + yaw, 0);
    transform().setPosition(focus + around * engine::Vector3{0, 0, -distance});
    transform().LookAt(focus);
}

}  // namespace game

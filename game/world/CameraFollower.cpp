/*
 * Places its object after the frame callbacks, from the main camera's position, a fixed offset and
 * a level step ahead.
 */
#include "game/world/CameraFollower.h"

#include "engine/render/Camera.h"

namespace game {

void CameraFollower::onAfterFrame() {
    const engine::Camera* c = engine::Camera::main();
    if (!c) return;
    engine::Vector3 ahead = c->transform().forward();
    ahead.y = 0;
    // A camera looking straight up or down has no level direction, so the step is zero.
    ahead = ahead.sqrMagnitude() > 1e-6f ? ahead.normalized() * lead : engine::Vector3{};
    transform().setPosition(c->transform().position() + offset + ahead);
}

}  // namespace game

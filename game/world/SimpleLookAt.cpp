/*
 * Re-aims its object each frame, skipping an unset or no longer living target.
 */
#include "game/world/SimpleLookAt.h"

#include "engine/core/Runtime.h"

namespace game {

void SimpleLookAt::onFrame() {
    if (!target || !runtime().isAlive(target->gameObject())) return;
    transform().LookAt(*target, engine::Vector3::up());
}

}  // namespace game

/*
 * Adds up frame time and destroys the owning object at the limit.
 */
#include "game/world/destroyAfter.h"

#include "engine/core/Runtime.h"

namespace game {

void destroyAfter::onFrame() {
    timer += engine::Time::deltaTime();
    if (timer >= destroyTime) runtime().Destroy(gameObject());
}

}  // namespace game

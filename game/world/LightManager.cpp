/*
 * `SetTarget` passes a transform to the listed shafts, skipping null entries; `onStart` leaves
 * `target` alone if its lookup finds nothing.
 */
#include "game/world/LightManager.h"

#include "engine/core/Runtime.h"

namespace game {

void LightManager::onStart() {
    if (engine::GameObject* cam = runtime().Find("Main Camera")) target = &cam->transform();
}

void LightManager::SetTarget(engine::Transform* t) {
    for (LightShaft* s : lighShaft)
        if (s) s->target = t;
}

}  // namespace game

RV_DEFINE_TYPE(game::LightManager)

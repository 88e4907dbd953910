/*
 * Warns once at start when the minimap camera is missing, then turns each live icon towards the
 * camera's position every frame.
 */
#include "game/world/BillBoardIcones.h"

#include "engine/core/Runtime.h"

namespace game {

void BillBoardIcones::onStart() {
    if (!cameraMinimapa)
        runtime().log().warning(gameObject()->path() +
                                ": BillBoardIcones.cameraMinimapa is not set; icons keep their facing");
}

void BillBoardIcones::onFrame() {
    // The camera can be destroyed during play, so it is checked again each frame.
    if (!cameraMinimapa || !runtime().isAlive(cameraMinimapa->gameObject())) return;
    const engine::Vector3 target = cameraMinimapa->position();
    for (engine::Transform* icon : icones)
        if (icon && runtime().isAlive(icon->gameObject())) icon->LookAt(target);
}

}  // namespace game

/*
 * Switches two sound objects on and off by whether the cab camera is active in the hierarchy,
 * checked each frame.
 */
#include "game/presentation/RodoV_Camera_RES.h"

#include "engine/core/Runtime.h"

namespace game {

void RodoV_Camera_RES::onCreate() {
    // Climbs to the topmost parent, so the camera path is resolved from there and not from this
    // object.
    engine::Transform* root = &transform();
    while (root->parent()) root = root->parent();
    car = root->gameObject();
    engine::Transform* cab = root->Find("Cameras/Camera3");
    interiorCamera = cab ? cab->gameObject() : nullptr;
    msv = car->GetComponent<RodoVehicleController>();
    if (!interiorCamera)
        runtime().log().warning(gameObject()->path() +
                                ": RodoV_Camera_RES found no \"Cameras/Camera3\" below the vehicle; the "
                                "exterior engine sound stays on.");
}

void RodoV_Camera_RES::onFrame() {
    // Without a living cab camera this is false, which selects the exterior object.
    const bool inside =
        interiorCamera && runtime().isAlive(interiorCamera) && interiorCamera->activeInHierarchy();
    const auto set = [this](engine::GameObject* o, bool on) {
        if (o && runtime().isAlive(o) && o->activeSelf() != on) o->SetActive(on);
    };
    set(interior, inside);
    set(exterior, !inside);
}

}  // namespace game

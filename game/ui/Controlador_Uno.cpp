/*
 * Swaps the truck's cameras for the car's when a collider enters the trigger, and back when one
 * leaves.
 */
#include "game/ui/Controlador_Uno.h"

namespace game {

namespace {
void show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void Controlador_Uno::onTriggerEnter(engine::Collider*) {
    // A disabled zone leaves the cameras as they are.
    if (!enabled()) return;
    show(CamerasCaminhao, false);
    show(CamerasIntCaminhao, false);
    show(CamerasUno, true);
    show(CameraInternaUno, true);
}

void Controlador_Uno::onTriggerExit(engine::Collider*) {
    if (!enabled()) return;
    show(CamerasCaminhao, true);
    show(CamerasIntCaminhao, true);
    show(CamerasUno, false);
}

}  // namespace game

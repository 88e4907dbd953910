/*
 * Trigger events keep `ToDentro` in step with the player's presence, and `onFrame` passes it to
 * the audio source only when the two differ.
 */
#include "game/world/House_Sounds.h"

#include "engine/core/Runtime.h"

namespace game {

void House_Sounds::onTriggerEnter(engine::Collider* other) {
    if (player_.enter(other, "Player")) ToDentro = true;
}

void House_Sounds::onTriggerExit(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    player_.exit(other);
    if (!player_.any(runtime())) ToDentro = false;
}

void House_Sounds::onFrame() {
    if (ArCondicionado && ArCondicionado->enabled() != ToDentro) ArCondicionado->setEnabled(ToDentro);
}

}  // namespace game

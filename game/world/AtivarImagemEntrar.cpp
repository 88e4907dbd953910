/*
 * Switches the exit button's image on and off as colliders tagged Player enter and leave.
 */
#include "game/world/AtivarImagemEntrar.h"

#include "engine/core/Runtime.h"

namespace game {

void AtivarImagemEntrar::onTriggerEnter(engine::Collider* other) {
    if (player_.enter(other, "Player") && BotaoSair) BotaoSair->setEnabled(true);
}

void AtivarImagemEntrar::onTriggerExit(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    player_.exit(other);
    // One collider leaving is not enough: the image goes off only once no occupant is left.
    if (!player_.any(runtime()) && BotaoSair) BotaoSair->setEnabled(false);
}

}  // namespace game

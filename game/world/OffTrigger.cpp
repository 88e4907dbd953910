/*
 * Trigger events maintain `ToDentro`; `onFrame` passes it to the panel and its opposite to the
 * pumps, writing only on a difference.
 */
#include "game/world/OffTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

void OffTrigger::onTriggerEnter(engine::Collider* other) {
    if (player_.enter(other, "Player")) ToDentro = true;
}

void OffTrigger::onTriggerExit(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    player_.exit(other);
    if (!player_.any(runtime())) ToDentro = false;
}

void OffTrigger::onFrame() {
    if (Canvas1 && Canvas1->activeSelf() != ToDentro) Canvas1->SetActive(ToDentro);
    // Pumps want the opposite of `ToDentro`, so equality marks one that needs switching.
    for (engine::BoxCollider* pump : {Posto1, Posto2, Posto3})
        if (pump && pump->enabled() == ToDentro) pump->setEnabled(!ToDentro);
}

}  // namespace game

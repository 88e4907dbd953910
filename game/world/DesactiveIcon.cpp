/*
 * Trigger events keep ToDentro up to date, and onFrame applies it to the icon.
 */
#include "game/world/DesactiveIcon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

void DesactiveIcon::onTriggerEnter(engine::Collider* other) {
    if (player_.enter(other, "Player")) ToDentro = true;
}

void DesactiveIcon::onTriggerExit(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    player_.exit(other);
    if (!player_.any(runtime())) ToDentro = false;
}

void DesactiveIcon::onFrame() {
    // Equal values mean the icon is out of date, so SetActive runs only on a change.
    if (Icone && Icone->activeSelf() == ToDentro) Icone->SetActive(!ToDentro);
}

}  // namespace game

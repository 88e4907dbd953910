/*
 * Saves the position once at start, and each trigger entry by an object tagged End writes it back.
 */
#include "game/garage/ResetModelo.h"

#include "engine/physics/Collider.h"

namespace game {

void ResetModelo::onStart() {
    originalPos = transform().position();
}

void ResetModelo::onTriggerEnter(engine::Collider* other) {
    if (other && other->gameObject()->CompareTag("End")) transform().setPosition(originalPos);
}

}  // namespace game

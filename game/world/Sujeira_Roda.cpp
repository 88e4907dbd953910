/*
 * When a collider tagged Player enters the trigger, this sets ToDentro and has setWheelTexture
 * load RodaSuja onto Roda.
 */
#include "game/world/Sujeira_Roda.h"

#include "engine/physics/Collider.h"
#include "game/world/WheelTexture.h"

namespace game {

void Sujeira_Roda::onTriggerEnter(engine::Collider* other) {
    if (!other || other->tag() != "Player") return;
    ToDentro = true;
    setWheelTexture(*this, Roda, RodaSuja, "RodaSuja");
}

}  // namespace game

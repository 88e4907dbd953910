/*
 * A collider tagged "Player" sets `ToDentro` and sends the clean image to `setWheelTexture`;
 * others are ignored.
 */
#include "game/world/Limpa_Roda.h"

#include "engine/physics/Collider.h"
#include "game/world/WheelTexture.h"

namespace game {

void Limpa_Roda::onTriggerEnter(engine::Collider* other) {
    if (!other || other->tag() != "Player") return;
    ToDentro = true;
    setWheelTexture(*this, Roda, RodaLimpa, "RodaLimpa");
}

}  // namespace game

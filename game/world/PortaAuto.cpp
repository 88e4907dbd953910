/*
 * Trigger callbacks count what is inside the zone, and each frame turns that count into the
 * position the door eases towards.
 */
#include "game/world/PortaAuto.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace game {

void PortaAuto::onStart() {
    numObjDentro = 0;
    if (porta1) posicInicP1 = porta1->localPosition();
}

void PortaAuto::onTriggerEnter(engine::Collider*) {
    ++numObjDentro;
}

void PortaAuto::onTriggerExit(engine::Collider*) {
    // Held at zero so an unmatched exit cannot cancel out the next entry.
    numObjDentro = std::max(0, numObjDentro - 1);
}

void PortaAuto::onFrame() {
    if (!porta1) return;
    const engine::Vector3 goal = numObjDentro > 0 && posAberto1 ? posAberto1->localPosition() : posicInicP1;
    porta1->setLocalPosition(
        engine::Vector3::Lerp(porta1->localPosition(), goal, velocidade * engine::Time::deltaTime()));
}

}  // namespace game

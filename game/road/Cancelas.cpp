#include "game/road/Cancelas.h"

#include "engine/physics/Collider.h"

namespace game {

namespace {
bool opensFor(const engine::Collider* c) {
    return c && (c->gameObject()->CompareTag("Player") || c->gameObject()->CompareTag("TrafficCar"));
}
}  // namespace

void Cancelas::onTriggerEnter(engine::Collider* other) {
    if (opensFor(other)) ToDentro = true;
}

void Cancelas::onTriggerExit(engine::Collider* other) {
    if (opensFor(other)) ToDentro = false;
}

// The barrier hangs below the gate's post, so its angles are local: the gate can face any way.
void Cancelas::onFrame() {
    if (CancelaMap)
        CancelaMap->setLocalEulerAngles({0, 0, ToDentro ? ValorRotacionaAbre : ValorRotacionaVolta});
}

}  // namespace game

/*
 * Sets a barrier's yaw each frame from a flag that trigger events of objects tagged TrafficCar
 * switch; other colliders are ignored.
 */
#include "game/road/AbreTrafego.h"

#include "engine/physics/Collider.h"

namespace game {

void AbreTrafego::onTriggerEnter(engine::Collider* other) {
    if (other && other->gameObject()->CompareTag("TrafficCar")) ToDentro = true;
}

void AbreTrafego::onTriggerExit(engine::Collider* other) {
    if (other && other->gameObject()->CompareTag("TrafficCar")) ToDentro = false;
}

void AbreTrafego::onFrame() {
    if (Cancela) Cancela->setLocalEulerAngles({0, ToDentro ? GrausGirar : GrausGirarRecomeço, 0});
}

}  // namespace game

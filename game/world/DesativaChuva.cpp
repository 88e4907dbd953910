/*
 * Trigger events track who is inside, and each frame passes the result to the rain object and the
 * window effects.
 */
#include "game/world/DesativaChuva.h"

#include "engine/core/Runtime.h"

namespace game {

void DesativaChuva::onTriggerEnter(engine::Collider* other) {
    if (inside_.enter(other, "Player")) ToDentro = true;
}

void DesativaChuva::onTriggerExit(engine::Collider* other) {
    inside_.exit(other);
    ToDentro = inside_.any(runtime());
}

void DesativaChuva::onFrame() {
    // Asking again each frame notices occupants that stop counting without an exit event.
    if (ToDentro) ToDentro = inside_.any(runtime());
    if (Particula_Chuva && !Particula_Chuva->isDestroyed()) Particula_Chuva->SetActive(!ToDentro);
    for (TextureVideo* v : Vidros)
        if (v) v->setEnabled(!ToDentro);
}

}  // namespace game

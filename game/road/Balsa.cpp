/*
 * A player-tagged collider entering raises ToDentro and resets the landing's objects; its exit
 * only lowers the flag.
 */
#include "game/road/Balsa.h"

#include "engine/physics/Collider.h"

namespace game {

void Balsa::onTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    ToDentro = true;
    RespawnBalsa();
}

void Balsa::onTriggerExit(engine::Collider* other) {
    if (other && other->gameObject()->CompareTag("Player")) ToDentro = false;
}

void Balsa::RespawnBalsa() {
    if (BalsaRespawn) {
        // The pose is written before the object is hidden: a FerryCrossing on it compares its
        // position with both ends when next enabled, to decide where it is docked.
        BalsaRespawn->transform().SetPositionAndRotation(
            PosicaoRespawnBalsa, engine::Quaternion::Euler(0, PosicaoRespawnRotacao, 0));
        BalsaRespawn->SetActive(false);
    }
    if (BalsaAtiva) BalsaAtiva->SetActive(true);
    if (ColisorBloqueio) ColisorBloqueio->SetActive(false);
    if (ColisorAntiQueda) ColisorAntiQueda->SetActive(true);
    if (BalsaC) BalsaC->setEnabled(true);
    if (TriggerCidade) TriggerCidade->setEnabled(true);
}

}  // namespace game

/*
 * Reports each player-lane collider to the booth, then lets passes_ decide whether that entry
 * starts a new pass, which alone brings the notice and the toll.
 */
#include "game/road/MepPedagioEntrada.h"

#include "engine/core/Runtime.h"
#include "game/economy/DataGame.h"
#include "game/road/TollTags.h"

namespace game {

void MepPedagioEntrada::onTriggerEnter(engine::Collider* other) {
    if (!toll::tagged(other, toll::kPlayerLane)) return;
    if (scriptPedagio) scriptPedagio->vehicleArrived();
    if (!passes_.enter(*other, engine::Time::time())) return;
    StartCoroutine(paidNotice());
    DataGame::Result -= toll::kToll;
}

void MepPedagioEntrada::onTriggerExit(engine::Collider* other) {
    if (toll::tagged(other, toll::kPlayerLane)) passes_.exit(*other, engine::Time::time());
}

engine::Coroutine MepPedagioEntrada::paidNotice() {
    if (CanvasPedPago) CanvasPedPago->SetActive(true);
    co_await engine::WaitForSeconds(TempoCanvas);
    // The panel can be destroyed during the wait, so it is checked again before hiding.
    if (CanvasPedPago && !CanvasPedPago->isDestroyed()) CanvasPedPago->SetActive(false);
}

}  // namespace game

/*
 * The two calls set opposite flags, each clearing the other, so the latest one decides; onFrame
 * turns them into the blocking object's state and the arm's target rotation.
 */
#include "game/road/MepPedagio.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace game {

void MepPedagio::vehicleArrived() {
    temVeiculoEsperando = true;
    veiculoAcabouDeSair = false;
}

void MepPedagio::vehicleLeft() {
    veiculoAcabouDeSair = true;
    temVeiculoEsperando = false;
}

void MepPedagio::onCreate() {
    if (objBloqueio) objBloqueio->SetActive(false);
}

void MepPedagio::onFrame() {
    if (temVeiculoEsperando) {
        if (objBloqueio) objBloqueio->SetActive(true);
        ehPraLiberar = true;
    }
    float alvo = 0.0f;
    // Tested first, so a departure wins over an opening still latched in ehPraLiberar.
    if (veiculoAcabouDeSair) {
        if (objBloqueio) objBloqueio->SetActive(false);
        ehPraLiberar = false;
    } else if (ehPraLiberar) {
        alvo = grausGirar;
    }
    rotacaoAlvo = engine::Quaternion::Euler(0, 0, alvo);
    if (!objetoPraRotacionar) return;
    // A long frame (a hitch, a load) finishes the swing rather than swinging past it.
    const float t = std::clamp(tempoAnimacao * engine::Time::deltaTime(), 0.0f, 1.0f);
    // At the default rate a 0.02 s frame gives t = 0.06: a closed arm heading for 90 degrees turns
    // 5.4 first, then less each frame.
    objetoPraRotacionar->setLocalRotation(
        engine::Quaternion::Slerp(objetoPraRotacionar->localRotation(), rotacaoAlvo, t));
}

}  // namespace game

RV_DEFINE_TYPE(game::MepPedagio)

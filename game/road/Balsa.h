// The ferry landing on the city side. Every time the player's vehicle enters the landing zone the
// travelling ferry is put back at its landing (`PosicaoRespawnBalsa`, yaw `PosicaoRespawnRotacao`) and
// hidden, the waiting ferry shown, the blocking collider taken away, the anti-fall collider put up, and
// the boarding zones switched on — whatever state the crossing was in. The fare (15 reais) is the payout
// holder's `Balsa()`, bound to the boarding button of the scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/economy/OffCanvas.h"

namespace game {

class Balsa : public engine::Component {
    RV_COMPONENT(Balsa)
  public:
    bool ToDentro = false;
    engine::Vector3 PosicaoRespawnBalsa;
    float PosicaoRespawnRotacao = 0.0f;
    engine::GameObject* BalsaRespawn = nullptr;
    engine::GameObject* BalsaAtiva = nullptr;
    engine::GameObject* ColisorBloqueio = nullptr;
    engine::GameObject* ColisorAntiQueda = nullptr;
    OffCanvas* BalsaC = nullptr;
    OffCanvas* TriggerCidade = nullptr;

    void RespawnBalsa();

    void onTriggerEnter(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;
};
RV_DESCRIBE(Balsa) {
    RV_BASE(engine::Component);
    RV_FIELD(ToDentro);
    RV_FIELD(PosicaoRespawnBalsa);
    RV_FIELD(PosicaoRespawnRotacao);
    RV_FIELD(BalsaRespawn);
    RV_FIELD(BalsaAtiva);
    RV_FIELD(ColisorBloqueio);
    RV_FIELD(ColisorAntiQueda);
    RV_FIELD(BalsaC);
    RV_FIELD(TriggerCidade);
    RV_OP(RespawnBalsa);
}

}  // namespace game

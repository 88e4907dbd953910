// The start screen of a driving scene: ten buttons, one per company or place of the map, each putting
// the player's truck there with a fixed heading and bringing the ferry to the matching side of the
// crossing. The screen is up when the scene opens and goes away with the first choice.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/Button.h"

namespace game {

class SpawnInicial : public engine::Component {
    RV_COMPONENT(SpawnInicial)
  public:
    engine::Transform* Caminhao = nullptr;
    engine::GameObject* TelaSpawn = nullptr;
    engine::GameObject* BalsaCidade = nullptr;
    engine::GameObject* BalsaIlha = nullptr;
    // The spawn points' world positions, in the order of the buttons below.
    engine::Vector3 PosCargo;
    engine::Vector3 PosBrLog;
    engine::Vector3 PosAlpTrans;
    engine::Vector3 PosFazCorvelo;
    engine::Vector3 PosFazRDS;
    engine::Vector3 PosMadeireira;
    engine::Vector3 PosNuvarMax;
    engine::Vector3 PosGarage;
    engine::Vector3 PosIlha;
    engine::Vector3 PosDeltaa;
    engine::Button* Cargo = nullptr;
    engine::Button* BrLog = nullptr;
    engine::Button* AlpTrans = nullptr;
    engine::Button* FazCorvelo = nullptr;
    engine::Button* FazRDS = nullptr;
    engine::Button* Madeireira = nullptr;
    engine::Button* NuvarMax = nullptr;
    engine::Button* Garage = nullptr;
    engine::Button* Ilha = nullptr;
    engine::Button* Deltaa = nullptr;

    void SpawnCargoTransportes() { spawn(PosCargo, 294.0f, BalsaCidade); }
    void SpawnBrLogs() { spawn(PosBrLog, 49.5f, BalsaCidade); }
    void SpawnAlphaTrans() { spawn(PosAlpTrans, -90.0f, BalsaCidade); }
    void SpawnFazendCorvelo() { spawn(PosFazCorvelo, 266.0f, BalsaCidade); }
    void SpawnFazendRDS() { spawn(PosFazRDS, 49.5f, BalsaCidade); }
    void SpawnMad() { spawn(PosMadeireira, 387.7f, BalsaCidade); }
    void SpawnNuvarMax() { spawn(PosNuvarMax, 180.0f, BalsaCidade); }
    void SpawnGarag() { spawn(PosGarage, 90.0f, BalsaCidade); }
    void SpawnIlhaa() { spawn(PosIlha, 190.0f, BalsaIlha); }
    void DeltaTransportes() { spawn(PosDeltaa, 90.0f, BalsaCidade); }

    void onStart() override;

  private:
    void spawn(const engine::Vector3& position, float yaw, engine::GameObject* ferry);
};
RV_DESCRIBE(SpawnInicial) {
    RV_BASE(engine::Component);
    RV_FIELD(Caminhao);
    RV_FIELD(TelaSpawn);
    RV_FIELD(BalsaCidade);
    RV_FIELD(BalsaIlha);
    RV_FIELD(PosCargo);
    RV_FIELD(PosBrLog);
    RV_FIELD(PosAlpTrans);
    RV_FIELD(PosFazCorvelo);
    RV_FIELD(PosFazRDS);
    RV_FIELD(PosMadeireira);
    RV_FIELD(PosNuvarMax);
    RV_FIELD(PosGarage);
    RV_FIELD(PosIlha);
    RV_FIELD(PosDeltaa);
    RV_FIELD(Cargo);
    RV_FIELD(BrLog);
    RV_FIELD(AlpTrans);
    RV_FIELD(FazCorvelo);
    RV_FIELD(FazRDS);
    RV_FIELD(Madeireira);
    RV_FIELD(NuvarMax);
    RV_FIELD(Garage);
    RV_FIELD(Ilha);
    RV_FIELD(Deltaa);
    RV_OP(SpawnCargoTransportes);
    RV_OP(SpawnBrLogs);
    RV_OP(SpawnAlphaTrans);
    RV_OP(SpawnFazendCorvelo);
    RV_OP(SpawnFazendRDS);
    RV_OP(SpawnMad);
    RV_OP(SpawnNuvarMax);
    RV_OP(SpawnGarag);
    RV_OP(SpawnIlhaa);
    RV_OP(DeltaTransportes);
}

}  // namespace game

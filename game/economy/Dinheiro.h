// The payout holder of the truck scenes: each delivered job's pay button adds that job's fixed amount to the
// balance (DataGame::Result); every frame it shows the balance in `MoneyUI` and saves it. The
// operations without a pay button are entry points that scene widgets and events may be bound to.
//
// Two developer keys ("e" adds 90 000, "t" takes 1 000 000) work only with `developerKeys` switched on:
// in normal play E is the right indicator and T enters and leaves vehicles and couples trailers.
#pragma once

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Button.h"
#include "engine/input/Text.h"
#include "game/economy/PayoutSupport.h"

namespace game {

class Dinheiro : public engine::Component {
    RV_COMPONENT(Dinheiro)
  public:
    engine::Button* PagarMercadoTia3200 = nullptr;
    engine::Button* PagarAlphaTrans3600 = nullptr;
    engine::Button* PagarRestaurante1000 = nullptr;
    engine::Button* PagarRestaurante1400 = nullptr;
    engine::Button* PagarHospital2800 = nullptr;
    engine::Button* PagarTvs4200 = nullptr;
    engine::Button* PagaFzdRaioSol = nullptr;
    engine::Button* PagaProdutoQuimPorto2800 = nullptr;
    engine::Button* PagaPeçasFazendaCorvelo3600 = nullptr;
    engine::Button* PagaPneusBorracharia4200 = nullptr;
    engine::Button* PagaAgrotoxicoFzdCorvelo4600 = nullptr;
    engine::Button* PagaEletronicosCargoTrans = nullptr;
    engine::Button* PagaEletronicos3600 = nullptr;
    engine::Button* PagaGraos4200 = nullptr;
    engine::Button* PagaCarne2800 = nullptr;
    engine::Button* PagaLeite3200 = nullptr;
    engine::Button* PagaMadeireira2800 = nullptr;
    engine::Button* PagaMadeireira3200 = nullptr;
    engine::Button* PagaMadeireira3600 = nullptr;
    engine::Button* PagaObras3200 = nullptr;
    engine::Button* PagaGasolina4200 = nullptr;
    engine::Button* PagaAsfalto3200 = nullptr;
    engine::Button* Paga4600BrLogs = nullptr;
    engine::Button* PagaQuerosene2800 = nullptr;
    engine::Button* PagaConcreto3200 = nullptr;
    engine::Button* PagaProdutosQuimicos4200 = nullptr;
    engine::Text* MoneyUI = nullptr;
    bool developerKeys = false;  // the "e" / "t" money keys, for testing the game by hand

    void MercadoTia3200();
    void AlphaTransportes3600();
    void Restaurante1400();
    void Restaurante1000();
    void Hospital2800();
    void Porto4200();
    void FazendaCorvelo4600();
    void VIAGEMSAOMARTINS();
    void VIAGEM430();
    void VIAGEM630();
    void VIAGEM720();
    void VIAGEM780();
    void ANUNCIO25();
    void A3M();
    void BonusPlayer();
    void Balsa();
    void NatalNuvar();

    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

  private:
    std::vector<payout::Wiring> wiring_;
};
RV_DESCRIBE(Dinheiro) {
    RV_BASE(engine::Component);
    RV_FIELD(PagarMercadoTia3200);
    RV_FIELD(PagarAlphaTrans3600);
    RV_FIELD(PagarRestaurante1000);
    RV_FIELD(PagarRestaurante1400);
    RV_FIELD(PagarHospital2800);
    RV_FIELD(PagarTvs4200);
    RV_FIELD(PagaFzdRaioSol);
    RV_FIELD(PagaProdutoQuimPorto2800);
    RV_FIELD(PagaPeçasFazendaCorvelo3600);
    RV_FIELD(PagaPneusBorracharia4200);
    RV_FIELD(PagaAgrotoxicoFzdCorvelo4600);
    RV_FIELD(PagaEletronicosCargoTrans);
    RV_FIELD(PagaEletronicos3600);
    RV_FIELD(PagaGraos4200);
    RV_FIELD(PagaCarne2800);
    RV_FIELD(PagaLeite3200);
    RV_FIELD(PagaMadeireira2800);
    RV_FIELD(PagaMadeireira3200);
    RV_FIELD(PagaMadeireira3600);
    RV_FIELD(PagaObras3200);
    RV_FIELD(PagaGasolina4200);
    RV_FIELD(PagaAsfalto3200);
    RV_FIELD(Paga4600BrLogs);
    RV_FIELD(PagaQuerosene2800);
    RV_FIELD(PagaConcreto3200);
    RV_FIELD(PagaProdutosQuimicos4200);
    RV_FIELD(MoneyUI);
    RV_FIELD(developerKeys);
    RV_OP(MercadoTia3200);
    RV_OP(AlphaTransportes3600);
    RV_OP(Restaurante1400);
    RV_OP(Restaurante1000);
    RV_OP(Hospital2800);
    RV_OP(Porto4200);
    RV_OP(FazendaCorvelo4600);
    RV_OP(VIAGEMSAOMARTINS);
    RV_OP(VIAGEM430);
    RV_OP(VIAGEM630);
    RV_OP(VIAGEM720);
    RV_OP(VIAGEM780);
    RV_OP(ANUNCIO25);
    RV_OP(A3M);
    RV_OP(BonusPlayer);
    RV_OP(Balsa);
    RV_OP(NatalNuvar);
}

}  // namespace game

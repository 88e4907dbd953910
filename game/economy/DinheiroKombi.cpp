#include "game/economy/DinheiroKombi.h"

#include "game/economy/DataGame.h"

namespace game {

void DinheiroKombi::MercadoTia3200() {
    DataGame::Result += 2500.0f;
}

void DinheiroKombi::AlphaTransportes3600() {
    DataGame::Result += 3000.0f;
}

void DinheiroKombi::Restaurante1400() {
    DataGame::Result += 1000.0f;
}

void DinheiroKombi::Restaurante1000() {
    DataGame::Result += 600.0f;
}

void DinheiroKombi::Hospital2800() {
    DataGame::Result += 2100.0f;
}

void DinheiroKombi::Porto4200() {
    DataGame::Result += 3300.0f;
}

void DinheiroKombi::FazendaCorvelo4600() {
    DataGame::Result += 3500.0f;
}

void DinheiroKombi::VIAGEMSAOMARTINS() {
    DataGame::Result += 2000.0f;
}

void DinheiroKombi::VIAGEM430() {
    DataGame::Result += 430.0f;
}

void DinheiroKombi::VIAGEM630() {
    DataGame::Result += 630.0f;
}

void DinheiroKombi::VIAGEM720() {
    DataGame::Result += 720.0f;
}

void DinheiroKombi::VIAGEM780() {
    DataGame::Result += 780.0f;
}

void DinheiroKombi::ANUNCIO25() {
    DataGame::Result += 10.0f;
}

void DinheiroKombi::onStart() {
    payout::start(*this);
    payout::wire(wiring_, PagarMercadoTia3200, [this] { MercadoTia3200(); });
    payout::wire(wiring_, PagarAlphaTrans3600, [this] { AlphaTransportes3600(); });
    payout::wire(wiring_, PagarRestaurante1000, [this] { Restaurante1000(); });
    payout::wire(wiring_, PagarRestaurante1400, [this] { Restaurante1400(); });
    payout::wire(wiring_, PagarHospital2800, [this] { Hospital2800(); });
    payout::wire(wiring_, PagarTvs4200, [this] { Porto4200(); });
    payout::wire(wiring_, PagaFzdRaioSol, [this] { Hospital2800(); });
    payout::wire(wiring_, PagaProdutoQuimPorto2800, [this] { Hospital2800(); });
    payout::wire(wiring_, PagaPeçasFazendaCorvelo3600, [this] { AlphaTransportes3600(); });
    payout::wire(wiring_, PagaPneusBorracharia4200, [this] { Porto4200(); });
    payout::wire(wiring_, PagaAgrotoxicoFzdCorvelo4600, [this] { FazendaCorvelo4600(); });
    payout::wire(wiring_, PagaEletronicosCargoTrans, [this] { Hospital2800(); });
    payout::wire(wiring_, PagaEletronicos3600, [this] { AlphaTransportes3600(); });
    payout::wire(wiring_, PagaGraos4200, [this] { Porto4200(); });
    payout::wire(wiring_, PagaCarne2800, [this] { Hospital2800(); });
    payout::wire(wiring_, PagaLeite3200, [this] { MercadoTia3200(); });
    payout::wire(wiring_, PagaMadeireira2800, [this] { Hospital2800(); });
    payout::wire(wiring_, PagaMadeireira3200, [this] { MercadoTia3200(); });
    payout::wire(wiring_, PagaMadeireira3600, [this] { AlphaTransportes3600(); });
    payout::wire(wiring_, PagaObras3200, [this] { MercadoTia3200(); });
}

void DinheiroKombi::onFrame() {
    payout::frame(*this, MoneyUI, developerKeys);
}

void DinheiroKombi::onDestroy() {
    payout::unwire(runtime(), wiring_);
}

}  // namespace game

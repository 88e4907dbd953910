/*
 * Adds fixed amounts to the shared balance, one operation per payout. onStart binds the pay
 * buttons to these operations and collects the bindings in `wiring_`; onFrame hands the balance
 * text and the key switch to the payout helper, and onDestroy undoes the bindings.
 */
#include "game/economy/Dinheiro.h"

#include "game/economy/DataGame.h"

namespace game {

void Dinheiro::MercadoTia3200() {
    DataGame::Result += 3200.0f;
}

void Dinheiro::AlphaTransportes3600() {
    DataGame::Result += 3600.0f;
}

void Dinheiro::Restaurante1400() {
    DataGame::Result += 1400.0f;
}

void Dinheiro::Restaurante1000() {
    DataGame::Result += 1000.0f;
}

void Dinheiro::Hospital2800() {
    DataGame::Result += 2800.0f;
}

void Dinheiro::Porto4200() {
    DataGame::Result += 4200.0f;
}

void Dinheiro::FazendaCorvelo4600() {
    DataGame::Result += 4600.0f;
}

void Dinheiro::VIAGEMSAOMARTINS() {
    DataGame::Result += 2000.0f;
}

void Dinheiro::VIAGEM430() {
    DataGame::Result += 430.0f;
}

void Dinheiro::VIAGEM630() {
    DataGame::Result += 630.0f;
}

void Dinheiro::VIAGEM720() {
    DataGame::Result += 720.0f;
}

void Dinheiro::VIAGEM780() {
    DataGame::Result += 780.0f;
}

// Adds 200; the number in the name is not the amount.
void Dinheiro::ANUNCIO25() {
    DataGame::Result += 200.0f;
}

void Dinheiro::A3M() {
    DataGame::Result += 1500000.0f;
}

void Dinheiro::BonusPlayer() {
    DataGame::Result += 5000.0f;
}

// A charge, made without a balance check: a balance of 10 becomes -5.
void Dinheiro::Balsa() {
    DataGame::Result += -15.0f;
}

void Dinheiro::NatalNuvar() {
    DataGame::Result += 15000.0f;
}

void Dinheiro::onStart() {
    payout::start(*this);
    payout::wireSharedButtons(*this, wiring_);
    // Jobs can share an operation: gasoline and chemicals both pay through Porto4200, so changing
    // its 4200 changes both.
    payout::wire(wiring_, PagaGasolina4200, [this] { Porto4200(); });
    payout::wire(wiring_, PagaAsfalto3200, [this] { MercadoTia3200(); });
    payout::wire(wiring_, Paga4600BrLogs, [this] { FazendaCorvelo4600(); });
    payout::wire(wiring_, PagaQuerosene2800, [this] { Hospital2800(); });
    payout::wire(wiring_, PagaConcreto3200, [this] { MercadoTia3200(); });
    payout::wire(wiring_, PagaProdutosQuimicos4200, [this] { Porto4200(); });
}

void Dinheiro::onFrame() {
    payout::frame(*this, MoneyUI, developerKeys);
}

// The callbacks capture `this`, so they must not outlive the component.
void Dinheiro::onDestroy() {
    payout::unwire(runtime(), wiring_);
}

}  // namespace game

/*
 * Pays into the same shared balance as Dinheiro, through operations of the same names but with
 * lower amounts for the freight jobs. Only the shared buttons are wired here, and their bindings
 * live in `wiring_` until onDestroy removes them.
 */
#include "game/economy/DinheiroKombi.h"

#include "game/economy/DataGame.h"

namespace game {

// The name keeps the truck's figure, but this vehicle earns 2500. The same pair, 3200 and 2500,
// closes the matching rows of freight::jobs().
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
    payout::wireSharedButtons(*this, wiring_);
}

void DinheiroKombi::onFrame() {
    payout::frame(*this, MoneyUI, developerKeys);
}

void DinheiroKombi::onDestroy() {
    payout::unwire(runtime(), wiring_);
}

}  // namespace game

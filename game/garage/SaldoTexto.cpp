/*
 * Rebuilds the balance text from DataGame every frame; on an object without a Text it does
 * nothing.
 */
#include "game/garage/SaldoTexto.h"

#include "engine/input/Text.h"
#include "game/economy/DataGame.h"
#include "game/economy/MoneyFormat.h"

namespace game {

void SaldoTexto::onFrame() {
    if (auto* t = GetComponent<engine::Text>()) t->text = "Saldo: " + formatMoney(DataGame::Result);
}

}  // namespace game

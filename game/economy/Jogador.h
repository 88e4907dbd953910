// A per-player wallet kept from an older design. It is not saved and no rule pays into it; the balance
// that counts is DataGame::Result.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class Jogador : public engine::Component {
    RV_COMPONENT(Jogador)
  public:
    float dinheiro = 0.0f;

    void AdicionarDinDin(int valor);
    float Dinheiro() { return dinheiro; }
};
RV_DESCRIBE(Jogador) {
    RV_BASE(engine::Component);
    RV_FIELD(dinheiro);
    RV_OP(AdicionarDinDin);
    RV_OP(Dinheiro);
}

}  // namespace game

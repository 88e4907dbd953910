// Shows the money balance in reais on the text of its object, once per frame ("Saldo: R$ 12.300").
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class SaldoTexto : public engine::Component {
    RV_COMPONENT(SaldoTexto)
  public:
    void onFrame() override;
};
RV_DESCRIBE(SaldoTexto) {
    RV_BASE(engine::Component);
}

}  // namespace game

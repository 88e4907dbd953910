// The door icons of the HUD: each time the enter/exit key (T) is released both icons flip, so the
// open-door icon and the closed-door icon take turns.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/Image.h"

namespace game {

class DesativarPorta : public engine::Component {
    RV_COMPONENT(DesativarPorta)
  public:
    engine::Image* PortaAberta = nullptr;
    engine::Image* PortaFechada = nullptr;

    void onFrame() override;
};
RV_DESCRIBE(DesativarPorta) {
    RV_BASE(engine::Component);
    RV_FIELD(PortaAberta);
    RV_FIELD(PortaFechada);
}

}  // namespace game

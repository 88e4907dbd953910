// Leaves a screen of the menu: hides the screen's own object and shows the menu it was opened from
// (`menu`, an object path from the scene root, looked up when pressed so the menu may be rearranged).
#pragma once

#include <string>

#include "engine/core/Runtime.h"

namespace game {

class VoltarMenu : public engine::Component {
    RV_COMPONENT(VoltarMenu)
  public:
    std::string menu = "/Canvas";

    void Voltar();
};
RV_DESCRIBE(VoltarMenu) {
    RV_BASE(engine::Component);
    RV_FIELD(menu);
    RV_OP(Voltar);
}

}  // namespace game

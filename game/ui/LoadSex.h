// Shows the menu art of the driver's stored sex ("SexoDoJogador": 0 male, 1 female) when it is
// created: `MenuM` exactly for 0 and `MenuF` exactly for 1, so any other value shows neither. Either
// object may be left unset.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class LoadSex : public engine::Component {
    RV_COMPONENT(LoadSex)
  public:
    engine::GameObject* MenuM = nullptr;
    engine::GameObject* MenuF = nullptr;

    void onCreate() override;
};
RV_DESCRIBE(LoadSex) {
    RV_BASE(engine::Component);
    RV_FIELD(MenuM);
    RV_FIELD(MenuF);
}

}  // namespace game

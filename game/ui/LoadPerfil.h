// Shows the driver model of the driver's stored sex ("SexoDoJogador": 0 male, 1 female) when it is
// created: `PersonagemM` exactly for 0 and `PersonagemF` exactly for 1, so any other value shows neither.
// Either object may be left unset.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class LoadPerfil : public engine::Component {
    RV_COMPONENT(LoadPerfil)
  public:
    engine::GameObject* PersonagemM = nullptr;
    engine::GameObject* PersonagemF = nullptr;

    void onCreate() override;
};
RV_DESCRIBE(LoadPerfil) {
    RV_BASE(engine::Component);
    RV_FIELD(PersonagemM);
    RV_FIELD(PersonagemF);
}

}  // namespace game

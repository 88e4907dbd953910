// The driver's sex choice: two buttons bound to EscolherSexo(0) (male) and EscolherSexo(1) (female).
// The choice is stored under "SexoDoJogador"; the chosen button stops being clickable and the other
// becomes clickable, so the player can change their mind, and `ExibirInfo` names the choice. When the
// screen starts it shows the stored choice the same way.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/Button.h"
#include "engine/input/Text.h"

namespace game {

class SalvarPerfil : public engine::Component {
    RV_COMPONENT(SalvarPerfil)
  public:
    engine::Button* Mas = nullptr;
    engine::Button* Fem = nullptr;
    engine::Text* ExibirInfo = nullptr;

    void EscolherSexo(int tipo);
    void onStart() override;

  private:
    void show(int tipo);
};
RV_DESCRIBE(SalvarPerfil) {
    RV_BASE(engine::Component);
    RV_FIELD(Mas);
    RV_FIELD(Fem);
    RV_FIELD(ExibirInfo);
    RV_OP(EscolherSexo);
}

}  // namespace game

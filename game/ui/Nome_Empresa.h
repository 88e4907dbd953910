// The company-name screen: asks for the company's name once the driver has one, shows it, and keeps it
// under "NomeEmpresa".
// `nome` is the text field, `Erro` the panel shown for an empty name, `Nomi` the entry panel (shown
// until this screen's stage is reached), `NomeTxt` the text that shows the name. `NomePlayer` is shared
// by every instance of this screen.
#pragma once

#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputField.h"
#include "engine/input/Text.h"
#include "game/ui/NameScreen.h"

namespace game {

class Nome_Empresa : public engine::Component {
    RV_COMPONENT(Nome_Empresa)
  public:
    engine::InputField* nome = nullptr;
    engine::GameObject* Erro = nullptr;
    engine::GameObject* Nomi = nullptr;
    static inline std::string NomePlayer;
    int Id = 0;
    engine::Text* NomeTxt = nullptr;

    void Ok();
    // The stages at which this screen no longer asks.
    static bool stageDone(int s);

    void onStart() override;
    void onFrame() override;

  private:
    name_screen::Fields fields();
    static const name_screen::Kind kKind;
    name_screen::Saved saved_;
};
RV_DESCRIBE(Nome_Empresa) {
    RV_BASE(engine::Component);
    RV_FIELD(nome);
    RV_FIELD(Erro);
    RV_FIELD(Nomi);
    b.property(
        "NomePlayer", [](const Nome_Empresa&) { return Nome_Empresa::NomePlayer; },
        [](Nome_Empresa&, const std::string& v) { Nome_Empresa::NomePlayer = v; });
    RV_FIELD(Id);
    RV_FIELD(NomeTxt);
    RV_OP(Ok);
}

}  // namespace game

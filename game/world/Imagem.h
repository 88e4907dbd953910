// Keeps a panel hidden: hidden at the start, and whenever anything enters the zone hidden at once and
// again `TempoDaImagem` seconds later (in case something showed it meanwhile).
#pragma once

#include "engine/core/Component.h"

namespace game {

class Imagem : public engine::Component {
    RV_COMPONENT(Imagem)
  public:
    float TempoDaImagem = 1.0f;  // s
    engine::GameObject* Canvas = nullptr;

    void onStart() override;
    void onTriggerEnter(engine::Collider* other) override;

  private:
    void hide();
};
RV_DESCRIBE(Imagem) {
    RV_BASE(engine::Component);
    RV_FIELD(TempoDaImagem);
    RV_FIELD(Canvas);
}

}  // namespace game

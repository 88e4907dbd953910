// Places the truck when the scene starts: a copy of `Caminhao` at `PosicaoParaInstanciar`, turned by
// the three angles, with no parent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class Instanciador : public engine::Component {
    RV_COMPONENT(Instanciador)
  public:
    engine::Vector3 PosicaoParaInstanciar;
    float RotacaoEmX = 0.0f;  // degrees
    float RotacaoEmY = 0.0f;
    float RotacaoEmZ = 0.0f;
    engine::GameObject* Caminhao = nullptr;

    void onStart() override;
};
RV_DESCRIBE(Instanciador) {
    RV_BASE(engine::Component);
    RV_FIELD(PosicaoParaInstanciar);
    RV_FIELD(RotacaoEmX);
    RV_FIELD(RotacaoEmY);
    RV_FIELD(RotacaoEmZ);
    RV_FIELD(Caminhao);
}

}  // namespace game

// The statistics screen: collisions with traffic, speeding fines and deliveries as stored when the
// screen opens. It does not refresh while open.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/Text.h"

namespace game {

class ExibirDados : public engine::Component {
    RV_COMPONENT(ExibirDados)
  public:
    engine::Text* Colisoes = nullptr;
    engine::Text* Multas = nullptr;
    engine::Text* Entregas = nullptr;

    void onStart() override;
};
RV_DESCRIBE(ExibirDados) {
    RV_BASE(engine::Component);
    RV_FIELD(Colisoes);
    RV_FIELD(Multas);
    RV_FIELD(Entregas);
}

}  // namespace game

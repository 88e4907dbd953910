// Raises or lowers its object (or `alvo`, when set: the vehicle's body on its wheels) in fixed steps of
// 0.05 along the world's vertical, with no limit.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class SuspOficina : public engine::Component {
    RV_COMPONENT(SuspOficina)
  public:
    engine::Transform* alvo = nullptr;

    void Erguer();
    void Baixar();
};
RV_DESCRIBE(SuspOficina) {
    RV_BASE(engine::Component);
    RV_FIELD(alvo);
    RV_OP(Erguer);
    RV_OP(Baixar);
}

}  // namespace game

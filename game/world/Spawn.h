// Places the truck at the scene's marker "_instantiate__Cube.025" when `Instanciar` is called (a button):
// a copy of `Caminhao` at the marker's position and rotation, as the marker's child. Without the marker
// nothing happens.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Spawn : public engine::Component {
    RV_COMPONENT(Spawn)
  public:
    engine::GameObject* Caminhao = nullptr;

    void Instanciar();
};
RV_DESCRIBE(Spawn) {
    RV_BASE(engine::Component);
    RV_FIELD(Caminhao);
    RV_OP(Instanciar);
}

}  // namespace game

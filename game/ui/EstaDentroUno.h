// While anything is inside this zone (the car itself), its two camera zones are switched off, so they do
// not fire while the car is being driven through them.
#pragma once

#include "engine/core/Runtime.h"
#include "game/ui/Controlador_Uno.h"

namespace game {

class EstaDentroUno : public engine::Component {
    RV_COMPONENT(EstaDentroUno)
  public:
    Controlador_Uno* Entrada1 = nullptr;
    Controlador_Uno* Entrada2 = nullptr;

    void onTriggerEnter(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;
};
RV_DESCRIBE(EstaDentroUno) {
    RV_BASE(engine::Component);
    RV_FIELD(Entrada1);
    RV_FIELD(Entrada2);
}

}  // namespace game

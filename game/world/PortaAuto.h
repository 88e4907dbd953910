// An automatic door: it slides towards its open marker while anything is inside the zone and back to
// where it stood at the start once the zone is empty, easing by `velocidade` × frame time each frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class PortaAuto : public engine::Component {
    RV_COMPONENT(PortaAuto)
  public:
    engine::Transform* porta1 = nullptr;
    engine::Transform* posAberto1 = nullptr;  // where the door stands open (its local position)
    float velocidade = 2.0f;
    engine::Vector3 posicInicP1;  // the door's closed local position, taken at the start
    engine::Vector3 posicInicP2;  // kept for scene files; the door does not use it
    int numObjDentro = 0;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;
};
RV_DESCRIBE(PortaAuto) {
    RV_BASE(engine::Component);
    RV_FIELD(porta1);
    RV_FIELD(posAberto1);
    RV_FIELD(velocidade);
    RV_FIELD(posicInicP1);
    RV_FIELD(posicInicP2);
    RV_FIELD(numObjDentro);
}

}  // namespace game

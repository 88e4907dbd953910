// A simple gate for the player and the traffic: while a vehicle is inside its volume the barrier stands
// at `ValorRotacionaAbre` degrees about its local Z, otherwise at `ValorRotacionaVolta`; it snaps, with
// no swing. `ToDentro` is one flag, not a count: the first vehicle to leave closes the gate even on a
// second one still inside.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Cancelas : public engine::Component {
    RV_COMPONENT(Cancelas)
  public:
    engine::Transform* CancelaMap = nullptr;
    float ValorRotacionaAbre = 90.0f;
    float ValorRotacionaVolta = 0.0f;
    bool ToDentro = false;

    void onTriggerEnter(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;
    void onFrame() override;
};
RV_DESCRIBE(Cancelas) {
    RV_BASE(engine::Component);
    RV_FIELD(CancelaMap);
    RV_FIELD(ValorRotacionaAbre);
    RV_FIELD(ValorRotacionaVolta);
    RV_FIELD(ToDentro);
}

}  // namespace game

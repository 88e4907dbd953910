// Menu buttons that choose the touch input scheme of the scene controller.
#pragma once

#include "engine/core/Runtime.h"
#include "game/scene/RodoSceneController.h"

namespace game {

class TipoInput : public engine::Component {
    RV_COMPONENT(TipoInput)
  public:
    RodoSceneController* Controles = nullptr;

    void Acelerometro();
    void Setas();
    void Joystick();
    void SteeringWheel();

  private:
    void choose(RodoSceneController::ControlType type);
};
RV_DESCRIBE(TipoInput) {
    RV_BASE(engine::Component);
    RV_FIELD(Controles);
    RV_OP(Acelerometro);
    RV_OP(Setas);
    RV_OP(Joystick);
    RV_OP(SteeringWheel);
}

}  // namespace game

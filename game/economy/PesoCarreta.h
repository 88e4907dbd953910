// The truck's loaded and unloaded settings, switched by scene buttons: loaded gives the heavy mass and
// the slow torque and lines the five trailers up with the truck; unloaded gives them back.
#pragma once

#include "engine/core/Component.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

class PesoCarreta : public engine::Component {
    RV_COMPONENT(PesoCarreta)
  public:
    RodoVehicleController* Caminhao = nullptr;
    engine::GameObject* Carreta1 = nullptr;
    engine::GameObject* Carreta2 = nullptr;
    engine::GameObject* Carreta3 = nullptr;
    engine::GameObject* Carreta4 = nullptr;
    engine::GameObject* Carreta5 = nullptr;

    void PesoCaminhao();
    void DesativaPesoCaminhao();
};
RV_DESCRIBE(PesoCarreta) {
    RV_BASE(engine::Component);
    RV_FIELD(Caminhao);
    RV_FIELD(Carreta1);
    RV_FIELD(Carreta2);
    RV_FIELD(Carreta3);
    RV_FIELD(Carreta4);
    RV_FIELD(Carreta5);
    RV_OP(PesoCaminhao);
    RV_OP(DesativaPesoCaminhao);
}

}  // namespace game

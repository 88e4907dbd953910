// The dealership's start button for one owned vehicle: it tells the driving scene which vehicle to put
// on the road ("TruckID" in the preference store, the vehicle's catalogue index) and opens that scene.
// A vehicle the player does not own does not start.
#pragma once

#include <string>

#include "engine/core/Runtime.h"

namespace game {

class IniciarVeiculo : public engine::Component {
    RV_COMPONENT(IniciarVeiculo)
  public:
    int TruckID = 0;   // catalogue index, 0 … 10
    std::string Cena;  // the driving scene this vehicle opens

    void Iniciar();
};
RV_DESCRIBE(IniciarVeiculo) {
    RV_BASE(engine::Component);
    RV_FIELD(TruckID);
    RV_FIELD(Cena);
    RV_OP(Iniciar);
}

}  // namespace game

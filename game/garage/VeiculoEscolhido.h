// Puts the vehicle the player chose at the dealership into a driving scene. The component sits on an
// object of the scene and names the scene's player vehicle (`Veiculo`, a top-level object made from a
// template) and, per catalogue index, the template that vehicle is made from in this scene (`Modelos`;
// empty where this scene does not take that vehicle).
//
// The choice is made while the scene file is read, before anything is built: the vehicle's template is
// swapped, so every reference the scene makes to the vehicle by path reaches the chosen one. The vehicle
// named by "TruckID" is used only when the store says the player owns it; otherwise the scene keeps its
// own vehicle. `TruckID` then reads the index that was put on the road (-1: the scene's own vehicle).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace game {

// What the last scene read from its file put on the road ("static:EscolhaDeVeiculo" for the runner).
struct EscolhaDeVeiculo {
    std::string cena;
    int TruckID = -1;    // -1: the scene's own vehicle
    std::string modelo;  // the template the vehicle was made from; empty without a choice in the scene
};
RV_DESCRIBE(EscolhaDeVeiculo) {
    RV_FIELD(cena);
    RV_FIELD(TruckID);
    RV_FIELD(modelo);
}

class VeiculoEscolhido : public engine::Component {
    RV_COMPONENT(VeiculoEscolhido)
  public:
    std::string Veiculo = "PlayerVehicle";
    std::vector<std::string> Modelos;
    int TruckID = -1;

    static inline EscolhaDeVeiculo ultima{};

    // Swaps the player vehicle's template in `scene` (the data of the scene file `name`) by the choice in
    // `store`, and records the outcome in `ultima`.
    static void filterScene(const std::string& name, engine::Json& scene, const engine::PrefStore& store);
};
RV_DESCRIBE(VeiculoEscolhido) {
    RV_BASE(engine::Component);
    RV_FIELD(Veiculo);
    RV_FIELD(Modelos);
    RV_FIELD(TruckID);
}

}  // namespace game

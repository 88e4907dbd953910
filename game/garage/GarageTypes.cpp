#include "game/garage/GarageTypes.h"

#include "game/garage/Giratorio.h"
#include "game/garage/IniciarVeiculo.h"
#include "game/garage/SaldoTexto.h"
#include "game/garage/SelectionCar.h"
#include "game/garage/VeiculoEscolhido.h"
#include "game/garage/VoltarMenu.h"

namespace game {

void registerGarageTypes(engine::TypeRegistry& registry) {
    registry.registerStatic("EscolhaDeVeiculo", &VeiculoEscolhido::ultima);
    registry.registerComponent<SelectionCar>("SelectionCar");
    registry.registerComponent<IniciarVeiculo>("IniciarVeiculo");
    registry.registerComponent<Giratorio>("Giratorio");
    registry.registerComponent<VeiculoEscolhido>("VeiculoEscolhido");
    registry.registerComponent<VoltarMenu>("VoltarMenu");
    registry.registerComponent<SaldoTexto>("SaldoTexto");
}

void installGarage(engine::Runtime& runtime) {
    engine::Runtime* rt = &runtime;
    runtime.setSceneFilter([rt](const std::string& name, engine::Json& scene) {
        VeiculoEscolhido::filterScene(name, scene, rt->prefs());
    });
}

}  // namespace game

/*
 * Connects the garage's classes to the engine in two separate steps. registerGarageTypes() gives
 * the registry a name for each component class, and installGarage() hands the runtime a filter
 * that passes scene data through VeiculoEscolhido::filterScene().
 */
#include "game/garage/GarageTypes.h"

#include "game/garage/ColorLoader.h"
#include "game/garage/ColorPicker.h"
#include "game/garage/EncaixeAcessorios.h"
#include "game/garage/Escala.h"
#include "game/garage/EscalaChassis.h"
#include "game/garage/Galeria.h"
#include "game/garage/Giratorio.h"
#include "game/garage/IniciarVeiculo.h"
#include "game/garage/Oficina.h"
#include "game/garage/Reposicionar.h"
#include "game/garage/ResetModelo.h"
#include "game/garage/SaldoTexto.h"
#include "game/garage/ScaleControl.h"
#include "game/garage/SelectionCar.h"
#include "game/garage/SeletorDeImagens.h"
#include "game/garage/SpawnInicial.h"
#include "game/garage/SuspOficina.h"
#include "game/garage/SuspensionVehicle.h"
#include "game/garage/Teleporte.h"
#include "game/garage/TrocaShader.h"
#include "game/garage/URL_texture.h"
#include "game/garage/VeiculoEscolhido.h"
#include "game/garage/VoltarMenu.h"

namespace game {

// Each component is paired with a text name, given separately from the class name. Renaming a
// class therefore leaves the registered name as it was, and a new garage component needs its own
// line here as well as its header above.
void registerGarageTypes(engine::TypeRegistry& registry) {
    // This entry is a static, not a component: the registry receives the address of
    // VeiculoEscolhido::ultima.
    registry.registerStatic("EscolhaDeVeiculo", &VeiculoEscolhido::ultima);
    registry.registerComponent<SelectionCar>("SelectionCar");
    registry.registerComponent<IniciarVeiculo>("IniciarVeiculo");
    registry.registerComponent<Giratorio>("Giratorio");
    registry.registerComponent<VeiculoEscolhido>("VeiculoEscolhido");
    registry.registerComponent<VoltarMenu>("VoltarMenu");
    registry.registerComponent<SaldoTexto>("SaldoTexto");
    registry.registerComponent<SpawnInicial>("SpawnInicial");
    registry.registerComponent<Teleporte>("Teleporte");
    registry.registerComponent<Reposicionar>("Reposicionar");
    registry.registerComponent<ResetModelo>("ResetModelo");
    registry.registerComponent<ColorPicker>("ColorPicker");
    registry.registerComponent<ColorLoader>("ColorLoader");
    registry.registerComponent<Galeria>("Galeria");
    registry.registerComponent<SeletorDeImagens>("SeletorDeImagens");
    registry.registerComponent<URL_texture>("URL_texture");
    registry.registerComponent<Oficina>("Oficina");
    registry.registerComponent<SuspensionVehicle>("SuspensionVehicle");
    registry.registerComponent<SuspOficina>("SuspOficina");
    registry.registerComponent<Escala>("Escala");
    registry.registerComponent<EscalaChassis>("EscalaChassis");
    registry.registerComponent<ScaleControl>("ScaleControl");
    registry.registerComponent<TrocaShader>("TrocaShader");
    registry.registerComponent<EncaixeAcessorios>("EncaixeAcessorios");
}

// The filter holds a pointer to the runtime and is called after this function has returned, so the
// runtime must outlive it. The preferences are fetched at each call of the filter, not once at
// installation.
void installGarage(engine::Runtime& runtime) {
    engine::Runtime* rt = &runtime;
    runtime.setSceneFilter([rt](const std::string& name, engine::Json& scene) {
        VeiculoEscolhido::filterScene(name, scene, rt->prefs());
    });
}

}  // namespace game

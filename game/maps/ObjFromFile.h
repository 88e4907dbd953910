// The custom-map screen: the player types the path of an OBJ file, presses "Carregar Mapa", and the
// model replaces the example map. The file is read on a worker thread while the screen shows how far it
// got (and offers to cancel); only a model that loaded replaces the current map, so a broken or refused
// file leaves the map the player had, with the reader's message in the error box.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/input/Button.h"
#include "engine/render/MaterialAsset.h"
#include "game/maps/ObjMapLoad.h"

namespace engine {
class Shader;
}

namespace game {

class ObjFromFile : public engine::Component {
    RV_COMPONENT(ObjFromFile)
  public:
    std::string objPath;
    std::string error;
    engine::GameObject* loadedObject = nullptr;
    engine::GameObject* Spawn = nullptr;
    std::string shaderDiffuse = "Diffuse";
    std::string shaderTransparentDiffuse = "Legacy Shaders/Transparent/Cutout/Diffuse";
    engine::GameObject* MapaExemplo = nullptr;
    engine::GameObject* CarregaMapa = nullptr;
    engine::Transform* CameraMapa = nullptr;
    engine::Button* IniciarJogo = nullptr;
    engine::MaterialAsset* Minimapa = nullptr;
    // Megabytes. Larger OBJ, MTL and texture files are refused before they are read.
    float maxFileMegabytes = 1024.0f;

    // What the button does: checks the path and starts reading the file.
    void CarregarMapa();
    // Stops a read in progress; the current map stays.
    void CancelarCarregamento();
    bool loading() const { return load_ != nullptr; }
    // Fraction of the file read, 0 … 1 (1 when nothing is being read).
    float progress() const;

    void onCreate() override;
    void onFrame() override;
    void onGui() override;
    void onDestroy() override;

  private:
    void finishLoad();
    void useModel(const engine::ObjModel& model);
    std::uint64_t maxFileBytes() const;

    const engine::Shader* diffuse_ = nullptr;
    const engine::Shader* transparent_ = nullptr;
    std::unique_ptr<ObjMapLoad> load_;
};

RV_DESCRIBE(ObjFromFile) {
    RV_BASE(engine::Component);
    RV_FIELD(objPath);
    RV_FIELD(error);
    RV_FIELD(loadedObject);
    RV_FIELD(Spawn);
    RV_FIELD(shaderDiffuse);
    RV_FIELD(shaderTransparentDiffuse);
    RV_FIELD(MapaExemplo);
    RV_FIELD(CarregaMapa);
    RV_FIELD(CameraMapa);
    RV_FIELD(IniciarJogo);
    RV_FIELD(Minimapa);
    RV_FIELD(maxFileMegabytes);
    b.property(
        "loading", [](const ObjFromFile& o) { return o.loading(); }, [](ObjFromFile&, bool) {});
    b.property(
        "progress", [](const ObjFromFile& o) { return o.progress(); }, [](ObjFromFile&, float) {});
    RV_OP(CarregarMapa);
    RV_OP(CancelarCarregamento);
}

}  // namespace game

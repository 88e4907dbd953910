// The top of the driving HUD: one cycle button switches it between three layouts — the minimap with the
// frame rate and a small speed text, the speed, and the status readouts (fuel, money) — and the settings
// button opens the settings panel. It also keeps its money and frame-rate readouts current.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/Button.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/Shader.h"

namespace game {

class A_MenuController : public engine::Component {
    RV_COMPONENT(A_MenuController)
  public:
    engine::GameObject* MiniMapa = nullptr;
    engine::GameObject* Configs = nullptr;
    engine::GameObject* TextoKMH = nullptr;
    engine::GameObject* ValorKMH = nullptr;
    engine::GameObject* Gasolina = nullptr;
    engine::GameObject* ImagemGasolina = nullptr;
    engine::GameObject* Sono = nullptr;
    engine::GameObject* ImagemSono = nullptr;
    engine::GameObject* Dinheiro = nullptr;
    engine::GameObject* FPS = nullptr;
    engine::GameObject* TextoKM2 = nullptr;

    engine::Button* Pause = nullptr;
    engine::Button* DesativaGPSAtivaKM = nullptr;
    engine::Button* DesativaKMAtivaFPS = nullptr;
    engine::Button* DesativaFpsAtivaGps = nullptr;
    engine::Button* AtivaGPSDesativaKM = nullptr;
    engine::Button* AtivaKMDesativaGPS = nullptr;
    engine::Button* AtivaFPSDesativaKM = nullptr;

    // ---- graphics presets (settings panel) ----
    // A light of the map, off on the two lowest presets.
    engine::Light* LuzMapa = nullptr;
    // "Mobile/Diffuse" and "Standard", looked up when created: the wet roads lose their reflections on the
    // three lowest presets.
    const engine::Shader* shaderDiffuse = nullptr;
    const engine::Shader* shaderRefletivo = nullptr;
    engine::MaterialAsset* PistasMolhada1 = nullptr;
    engine::MaterialAsset* PistasMolhada2 = nullptr;
    engine::MaterialAsset* PistasMolhada3 = nullptr;
    engine::MaterialAsset* PistasMolhada4 = nullptr;
    engine::MaterialAsset* PistasMolhada5 = nullptr;
    engine::MaterialAsset* PistasMolhada6 = nullptr;
    engine::MaterialAsset* PistasMolhada7 = nullptr;
    engine::MaterialAsset* PistasMolhada8 = nullptr;
    engine::MaterialAsset* PistasMolhada9 = nullptr;
    engine::MaterialAsset* PistasMolhada10 = nullptr;
    engine::MaterialAsset* PistasMolhada11 = nullptr;
    engine::MaterialAsset* PistasMolhada12 = nullptr;
    engine::MaterialAsset* PistasMolhada13 = nullptr;
    engine::MaterialAsset* PistasMolhada14 = nullptr;
    engine::MaterialAsset* PistasMolhada15 = nullptr;
    // Water spray, hidden on the three lowest presets.
    engine::GameObject* ParticulaAgua = nullptr;
    engine::GameObject* WheelWater1 = nullptr;
    engine::GameObject* WheelWater2 = nullptr;
    engine::GameObject* WheelWater3 = nullptr;
    engine::GameObject* WheelWater4 = nullptr;
    engine::GameObject* WheelWater5 = nullptr;
    engine::GameObject* WheelWater6 = nullptr;

    // Quality levels 0, 1, 2, 3, 5 and 6 with their scene effects.
    void VeryLow();
    void Low();
    void Medium();
    void High();
    void Ultra();
    void VeryUltra();

    // The speed layout, the status layout and the map layout.
    void DesativarGPS();
    void DesativarKM();
    void DesativarFPS();
    void Configuracao();

    // The frame rate shown, averaged over half a second of real time.
    float framesPerSecond() const { return shownFps_; }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

  private:
    // Chooses the quality level and switches the map light, the wet-road shader and the water spray.
    void applyPreset(int level);
    float fpsTime_ = 0.0f;
    int fpsFrames_ = 0;
    float shownFps_ = 0.0f;
    // The readouts as last written: worked out again only when their value changed.
    bool moneyKnown_ = false;
    float moneyShown_ = 0.0f;
    std::string moneyText_;
    long fpsShown_ = -1;
    std::string fpsText_;
};
RV_DESCRIBE(A_MenuController) {
    RV_BASE(engine::Component);
    RV_FIELD(MiniMapa);
    RV_FIELD(Configs);
    RV_FIELD(TextoKMH);
    RV_FIELD(ValorKMH);
    RV_FIELD(Gasolina);
    RV_FIELD(ImagemGasolina);
    RV_FIELD(Sono);
    RV_FIELD(ImagemSono);
    RV_FIELD(Dinheiro);
    RV_FIELD(FPS);
    RV_FIELD(TextoKM2);
    RV_FIELD(Pause);
    RV_FIELD(DesativaGPSAtivaKM);
    RV_FIELD(DesativaKMAtivaFPS);
    RV_FIELD(DesativaFpsAtivaGps);
    RV_FIELD(AtivaGPSDesativaKM);
    RV_FIELD(AtivaKMDesativaGPS);
    RV_FIELD(AtivaFPSDesativaKM);
    RV_OP(DesativarGPS);
    RV_OP(DesativarKM);
    RV_OP(DesativarFPS);
    RV_OP(Configuracao);
    RV_FIELD(LuzMapa);
    RV_FIELD(PistasMolhada1);
    RV_FIELD(PistasMolhada2);
    RV_FIELD(PistasMolhada3);
    RV_FIELD(PistasMolhada4);
    RV_FIELD(PistasMolhada5);
    RV_FIELD(PistasMolhada6);
    RV_FIELD(PistasMolhada7);
    RV_FIELD(PistasMolhada8);
    RV_FIELD(PistasMolhada9);
    RV_FIELD(PistasMolhada10);
    RV_FIELD(PistasMolhada11);
    RV_FIELD(PistasMolhada12);
    RV_FIELD(PistasMolhada13);
    RV_FIELD(PistasMolhada14);
    RV_FIELD(PistasMolhada15);
    RV_FIELD(ParticulaAgua);
    RV_FIELD(WheelWater1);
    RV_FIELD(WheelWater2);
    RV_FIELD(WheelWater3);
    RV_FIELD(WheelWater4);
    RV_FIELD(WheelWater5);
    RV_FIELD(WheelWater6);
    RV_OP(VeryLow);
    RV_OP(Low);
    RV_OP(Medium);
    RV_OP(High);
    RV_OP(Ultra);
    RV_OP(VeryUltra);
}

}  // namespace game

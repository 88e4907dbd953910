// The top of the driving HUD: one cycle button switches it between three layouts — the minimap with the
// frame rate and a small speed text, the speed, and the status readouts (fuel, money) — and the settings
// button opens the settings panel. It also keeps its money and frame-rate readouts current.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/Button.h"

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

    // The speed layout, the status layout and the map layout.
    void DesativarGPS();
    void DesativarKM();
    void DesativarFPS();
    void Configuracao();

    // The frame rate shown, averaged over half a second of real time.
    float framesPerSecond() const { return shownFps_; }

    void onStart() override;
    void onFrame() override;

  private:
    float fpsTime_ = 0.0f;
    int fpsFrames_ = 0;
    float shownFps_ = 0.0f;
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
}

}  // namespace game

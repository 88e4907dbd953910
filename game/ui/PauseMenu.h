// The settings screen: rows of buttons for the quality level, shadows, anti-aliasing, anisotropic
// filtering and render resolution, the sound switch and volume, and the turbo whistle toggle. Each choice
// takes effect in the running renderer at once, is kept in the preference store, and is applied again
// whenever a scene with this screen loads. The selected button of each row is coloured `activec`, the
// others `unactive`.
//
// A quality level brings its own shadow, anti-aliasing and anisotropic values (and stores them); the
// player's own choices of those three, read from the store before the level is applied, are put back on
// top when the screen starts, so they survive a restart. The resolution row draws the scene at the native
// size (captured on the first run) divided by 4, 2, 1.5 or 1, whatever the quality level. Indices outside
// a row, from a button or from a damaged store, are brought into it.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Button.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Slider.h"
#include "engine/input/Toggle.h"

namespace game {

class PauseMenu : public engine::Component {
    RV_COMPONENT(PauseMenu)
  public:
    std::vector<engine::Button*> btns_quality;
    std::vector<engine::Button*> btns_shadow;
    std::vector<engine::Button*> btns_antialiasing;
    std::vector<engine::Button*> btns_anisotropic;
    std::vector<engine::Button*> btns_resolucao;
    engine::Vector2 defaultResolution;
    engine::Color activec{0.93f, 0.60f, 0.13f, 1.0f};
    engine::Color unactive{0.22f, 0.27f, 0.34f, 1.0f};
    std::array<int, 4> antLArr{0, 2, 4, 8};
    std::array<float, 4> setLArr{4.0f, 2.0f, 1.5f, 1.0f};
    engine::Toggle* PenteTurbina = nullptr;
    std::vector<engine::Button*> btns_som;  // 0 sound on, 1 off
    engine::Slider* volume = nullptr;       // 0 … 1

    void btn_Quality(int level);
    void btn_Sombra(int index);
    void btn_AntrostopicFilter(int value);
    void btn_Antialiasing(int index);
    void btn_Resolucao(int index);
    void btn_Som(int index);
    void VolumeGeral(float value);
    void AtivarPenteTurbina();
    void InitializeSettings();
    void setBtnColor(const std::vector<engine::Button*>& buttons, int active);
    int antialiasingIndex() const;

    void onCreate() override;

  private:
    int clampTo(const char* what, int index, int count);
    void applySound();
    int resolution_ = 2;
    bool soundOn_ = true;
    float volume_ = 1.0f;
};
RV_DESCRIBE(PauseMenu) {
    RV_BASE(engine::Component);
    RV_FIELD(btns_quality);
    RV_FIELD(btns_shadow);
    RV_FIELD(btns_antialiasing);
    RV_FIELD(btns_anisotropic);
    RV_FIELD(btns_resolucao);
    RV_FIELD(defaultResolution);
    RV_FIELD(activec);
    RV_FIELD(unactive);
    RV_FIELD(antLArr);
    RV_FIELD(setLArr);
    RV_FIELD(PenteTurbina);
    RV_FIELD(btns_som);
    RV_FIELD(volume);
    RV_OP(btn_Quality);
    RV_OP(btn_Sombra);
    RV_OP(btn_AntrostopicFilter);
    RV_OP(btn_Antialiasing);
    RV_OP(btn_Resolucao);
    RV_OP(btn_Som);
    RV_OP(VolumeGeral);
    RV_OP(AtivarPenteTurbina);
    RV_OP(InitializeSettings);
}

}  // namespace game

// A window that follows a slider on the HUD: every frame the window's world position is (0, the
// slider's value, 0). Where the window must sit at its ends is scene data (the slider's range).
#pragma once

#include "engine/core/Component.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Slider.h"

namespace game {

class DeslizarVidro : public engine::Component {
    RV_COMPONENT(DeslizarVidro)
  public:
    engine::Transform* Target = nullptr;
    float m_Speed = 0.0f;  // set to 10 at the start; kept for scene files, not used
    float Loc = 0.0f;
    engine::Slider* SliderDis = nullptr;

    void onStart() override;
    void onFrame() override;
};
RV_DESCRIBE(DeslizarVidro) {
    RV_BASE(engine::Component);
    RV_FIELD(Target);
    RV_FIELD(m_Speed);
    RV_FIELD(Loc);
    RV_FIELD(SliderDis);
}

}  // namespace game

// Holds the mud flaps at a fixed scale, every frame, whatever else stretches them.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Slider.h"

namespace game {

class ScaleControl : public engine::Component {
    RV_COMPONENT(ScaleControl)
  public:
    engine::Slider* AumentaObjeto = nullptr;  // kept for the scenes; not read
    engine::GameObject* Lameiro = nullptr;
    float z = 1, x = 1, y = 1;

    void onFrame() override;
};
RV_DESCRIBE(ScaleControl) {
    RV_BASE(engine::Component);
    RV_FIELD(AumentaObjeto);
    RV_FIELD(Lameiro);
    RV_FIELD(z);
    RV_FIELD(x);
    RV_FIELD(y);
}

}  // namespace game

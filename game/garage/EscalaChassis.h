// A single chassis stretch slider: the chassis' length and one object's height follow the slider. The
// height is measured from where the object stood once the slider's start value was applied.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Slider.h"

namespace game {

class EscalaChassis : public engine::Component {
    RV_COMPONENT(EscalaChassis)
  public:
    float Min2 = 1, Max2 = 1;
    engine::Slider* slider = nullptr;
    engine::GameObject* ChassisAumenta = nullptr;
    engine::Transform* ObjetoMover = nullptr;
    float QuantidadeMoverY = 0;
    float valor = 0;

    void Mudar2();
    void onCreate() override;
};
RV_DESCRIBE(EscalaChassis) {
    RV_BASE(engine::Component);
    RV_FIELD(Min2);
    RV_FIELD(Max2);
    RV_FIELD(slider);
    RV_FIELD(ChassisAumenta);
    RV_FIELD(ObjetoMover);
    RV_FIELD(QuantidadeMoverY);
    RV_FIELD(valor);
    RV_OP(Mudar2);
}

}  // namespace game

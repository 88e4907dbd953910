// Three sliders that move an object from where it was last set: the object sits at `ultimaPosicao` plus
// the sliders' values. AplicarPosicao() keeps the new place, ResetarPosicao() goes back to the start and
// ZerarSlides() drops the sliders' offsets.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Slider.h"

namespace game {

class MoverComSlide : public engine::Component {
    RV_COMPONENT(MoverComSlide)
  public:
    float minX = -5.0f;
    float maxX = 5.0f;
    float minY = -5.0f;
    float maxY = 5.0f;
    float minZ = -5.0f;
    float maxZ = 5.0f;
    engine::Slider* sliderX = nullptr;
    engine::Slider* sliderY = nullptr;
    engine::Slider* sliderZ = nullptr;
    engine::Transform* objeto = nullptr;
    engine::Vector3 posicaoInicial;
    engine::Vector3 ultimaPosicao;

    void AplicarPosicao();
    void ResetarPosicao();
    void ZerarSlides();

    void onStart() override;
    void onFrame() override;

  private:
    engine::Vector3 offset() const;
};
RV_DESCRIBE(MoverComSlide) {
    RV_BASE(engine::Component);
    RV_FIELD(minX);
    RV_FIELD(maxX);
    RV_FIELD(minY);
    RV_FIELD(maxY);
    RV_FIELD(minZ);
    RV_FIELD(maxZ);
    RV_FIELD(sliderX);
    RV_FIELD(sliderY);
    RV_FIELD(sliderZ);
    RV_FIELD(objeto);
    RV_FIELD(posicaoInicial);
    RV_FIELD(ultimaPosicao);
    RV_OP(AplicarPosicao);
    RV_OP(ResetarPosicao);
    RV_OP(ZerarSlides);
}

}  // namespace game

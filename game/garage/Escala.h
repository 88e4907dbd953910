// The chassis stretch slider: from its value s (0 … 1) it sets the mud flaps' height, the chassis' and
// the axle group's lengths and a body part's depth, and moves an object and an axle up and tilts the
// axle, each between its two ends. The movers' bases start from the scene's start values.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Slider.h"

namespace game {

class Escala : public engine::Component {
    RV_COMPONENT(Escala)
  public:
    float MinLameiro = 1, MaxLameiro = 1, MinChassis = 1, MaxChassis = 1, Min2 = 1, Max2 = 1, MinObj = 1,
          MaxObj = 1;
    float FixedScale = 1;
    engine::Slider* slider = nullptr;
    engine::GameObject* Lameiro = nullptr;
    engine::GameObject* ChassisAumenta = nullptr;
    engine::GameObject* ObjAumenta = nullptr;
    engine::GameObject* EixoAumenta = nullptr;
    engine::Transform* ObjetoMover = nullptr;
    engine::Transform* EixoMover = nullptr;
    engine::Transform* EixoRotate = nullptr;
    float QuantidadeMoverY = 0, QuantidadeMoverEixo = 0, QuantidadeRotacionarEixo = 0;
    float valor = 0, ValorEixo = 0, ValorRotate = 0;
    float valorIni = 0, valorIniEixo = 0, rotateIniEixo = 0;

    void Mudar();
    void Mudar2();
    void onCreate() override;

  private:
    float s() const;
};
RV_DESCRIBE(Escala) {
    RV_BASE(engine::Component);
    RV_FIELD(MinLameiro);
    RV_FIELD(MaxLameiro);
    RV_FIELD(MinChassis);
    RV_FIELD(MaxChassis);
    RV_FIELD(Min2);
    RV_FIELD(Max2);
    RV_FIELD(MinObj);
    RV_FIELD(MaxObj);
    RV_FIELD(FixedScale);
    RV_FIELD(slider);
    RV_FIELD(Lameiro);
    RV_FIELD(ChassisAumenta);
    RV_FIELD(ObjAumenta);
    RV_FIELD(EixoAumenta);
    RV_FIELD(ObjetoMover);
    RV_FIELD(EixoMover);
    RV_FIELD(EixoRotate);
    RV_FIELD(QuantidadeMoverY);
    RV_FIELD(QuantidadeMoverEixo);
    RV_FIELD(QuantidadeRotacionarEixo);
    RV_FIELD(valor);
    RV_FIELD(ValorEixo);
    RV_FIELD(ValorRotate);
    RV_FIELD(valorIni);
    RV_FIELD(valorIniEixo);
    RV_FIELD(rotateIniEixo);
    RV_OP(Mudar);
    RV_OP(Mudar2);
}

}  // namespace game

// The barrier controller of a toll booth. The lane volumes around it raise two flags — a vehicle is
// waiting, the last vehicle has left — and every frame the controller turns them into the arm's target:
// open (`grausGirar` about the arm's local Z) while a vehicle is being let through, closed (0) once it
// has left. The arm eases towards the target, covering `tempoAnimacao` × frame time of the remaining
// swing each frame, so it never overshoots. The blocking object stands while a vehicle is let through.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class MepPedagio : public engine::Component {
    RV_COMPONENT(MepPedagio)
  public:
    float tempoAnimacao = 3.0f;
    float grausGirar = 90.0f;
    engine::GameObject* objBloqueio = nullptr;
    engine::Transform* objetoPraRotacionar = nullptr;
    bool temVeiculoEsperando = false;
    bool veiculoAcabouDeSair = false;
    bool ehPraLiberar = false;
    engine::Quaternion rotacaoAlvo{};

    // What the lane volumes call.
    void vehicleArrived();
    void vehicleLeft();

    void onCreate() override;
    void onFrame() override;
};
RV_DESCRIBE(MepPedagio) {
    RV_BASE(engine::Component);
    RV_FIELD(tempoAnimacao);
    RV_FIELD(grausGirar);
    RV_FIELD(objBloqueio);
    RV_FIELD(objetoPraRotacionar);
    RV_FIELD(temVeiculoEsperando);
    RV_FIELD(veiculoAcabouDeSair);
    RV_FIELD(ehPraLiberar);
    RV_FIELD(rotacaoAlvo);
}

}  // namespace game

RV_EXTERN_TYPE(game::MepPedagio)

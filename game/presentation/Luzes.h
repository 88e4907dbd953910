// A truck's stand-alone indicator lamps: Q and E (keys or touch buttons bound to them) blink the left
// or right lamp object, counted in frames, and S shows the brake lamp while held. It drives plain lamp
// objects only, so it also serves vehicles without the full light set.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Luzes : public engine::Component {
    RV_COMPONENT(Luzes)
  public:
    int Tempo = 50;  // blink period, frames
    engine::GameObject* LuzPiscaEsq = nullptr;
    engine::GameObject* LuzPiscaDir = nullptr;
    engine::GameObject* LuzFreio = nullptr;
    bool LigDeslPiscaDir = false;
    bool LigDeslPiscaEsq = false;
    float Contagem = 0;  // frames into the blink period
    bool EstaNoCarro = false;

    void onCreate() override;
    void onFrame() override;
};

RV_DESCRIBE(Luzes) {
    RV_BASE(engine::Component);
    RV_FIELD(Tempo);
    RV_FIELD(LuzPiscaEsq);
    RV_FIELD(LuzPiscaDir);
    RV_FIELD(LuzFreio);
    RV_FIELD(LigDeslPiscaDir);
    RV_FIELD(LigDeslPiscaEsq);
    RV_FIELD(Contagem);
    RV_FIELD(EstaNoCarro);
}

}  // namespace game

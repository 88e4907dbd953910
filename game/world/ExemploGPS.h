// A route starter for one destination: every time it is switched on, guidance from `origem` to
// `destino` starts `Atraso` seconds later (the freight jobs switch one on per trip). Switching it
// off leaves guidance as it is.
#pragma once

#include "engine/core/Component.h"
#include "game/world/GPS.h"

namespace game {

class ExemploGPS : public engine::Component {
    RV_COMPONENT(ExemploGPS)
  public:
    static constexpr float Atraso = 2.0f;  // seconds

    engine::GameObject* origem = nullptr;
    engine::GameObject* destino = nullptr;
    GPS* gps = nullptr;

    void LoadGPS();

    void onEnable() override;
};

RV_DESCRIBE(ExemploGPS) {
    RV_BASE(engine::Component);
    RV_FIELD(origem);
    RV_FIELD(destino);
    RV_FIELD(gps);
    RV_OP(LoadGPS);
}

}  // namespace game

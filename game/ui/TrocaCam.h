// A three-camera switch: TrocarCam(d) adds d to `CamAtiva`; 0, 1 and 2 show `Camera1`, `Camera2` or
// `Camera3` alone, past 2 it wraps to 0, and below 0 the cameras stay as they are.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class TrocaCam : public engine::Component {
    RV_COMPONENT(TrocaCam)
  public:
    engine::GameObject* Camera1 = nullptr;
    engine::GameObject* Camera2 = nullptr;
    engine::GameObject* Camera3 = nullptr;
    int CamAtiva = 0;

    void TrocarCam(int d);
    void onFrame() override;
};
RV_DESCRIBE(TrocaCam) {
    RV_BASE(engine::Component);
    RV_FIELD(Camera1);
    RV_FIELD(Camera2);
    RV_FIELD(Camera3);
    RV_FIELD(CamAtiva);
    RV_OP(TrocarCam);
}

}  // namespace game

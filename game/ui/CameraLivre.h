// The free-look camera: fingers (or the mouse) dragged outside the interface turn it, and the arrow
// buttons move it along its own axes by a fixed step every frame while they are set (MoverX(1) moves right
// until MoverX(0)). Each moving finger applies the first finger's movement once, so two fingers turn it
// twice as fast.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class CameraLivre : public engine::Component {
    RV_COMPONENT(CameraLivre)
  public:
    float SensibilidadeGiro = 10.0f;
    float SensibilidadeMover = 0.2f;
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;

    void MoverX(int v);
    void MoverY(int v);
    void MoverZ(int v);

    void onFrame() override;
};
RV_DESCRIBE(CameraLivre) {
    RV_BASE(engine::Component);
    RV_FIELD(SensibilidadeGiro);
    RV_FIELD(SensibilidadeMover);
    RV_FIELD(X);
    RV_FIELD(Y);
    RV_FIELD(Z);
    RV_OP(MoverX);
    RV_OP(MoverY);
    RV_OP(MoverZ);
}

}  // namespace game

// A gate for the traffic only: while a traffic car is inside its volume the barrier stands at
// `GrausGirar` degrees of yaw, otherwise at `GrausGirarRecomeço`; it snaps. Like `Cancelas` it keeps one
// flag, so the first car out closes it. `rotatealvo` is kept for the scene files; nothing reads it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class AbreTrafego : public engine::Component {
    RV_COMPONENT(AbreTrafego)
  public:
    bool ToDentro = false;
    float GrausGirar = 90.0f;
    float GrausGirarRecomeço = 0.0f;
    engine::Quaternion rotatealvo{};
    engine::Transform* Cancela = nullptr;

    void onTriggerEnter(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;
    void onFrame() override;
};
RV_DESCRIBE(AbreTrafego) {
    RV_BASE(engine::Component);
    RV_FIELD(ToDentro);
    RV_FIELD(GrausGirar);
    RV_FIELD(GrausGirarRecomeço);
    RV_FIELD(rotatealvo);
    RV_FIELD(Cancela);
}

}  // namespace game

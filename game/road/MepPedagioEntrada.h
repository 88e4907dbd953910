// The player's lane of a toll booth: the volume the player's vehicle enters before the barrier. It
// tells the booth a vehicle is waiting, shows the toll-paid notice for `TempoCanvas` seconds and takes
// the toll of 80 reais. A vehicle pays once per pass, however many tagged colliders it and its coupled
// trailer carry; the booth is told of every one of them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "game/road/MepPedagio.h"
#include "game/road/VehiclePasses.h"

namespace game {

class MepPedagioEntrada : public engine::Component {
    RV_COMPONENT(MepPedagioEntrada)
  public:
    MepPedagio* scriptPedagio = nullptr;
    engine::GameObject* CanvasPedPago = nullptr;
    float TempoCanvas = 3.0f;

    void onTriggerEnter(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;

  private:
    engine::Coroutine paidNotice();
    VehiclePasses passes_;
};
RV_DESCRIBE(MepPedagioEntrada) {
    RV_BASE(engine::Component);
    RV_FIELD(scriptPedagio);
    RV_FIELD(CanvasPedPago);
    RV_FIELD(TempoCanvas);
}

}  // namespace game

// The exit volume of a toll booth, past the barrier: the player's vehicle or a traffic car leaving it
// tells the booth the vehicle has gone, and the arm swings back. It charges nothing.
#pragma once

#include "engine/core/Component.h"
#include "game/road/MepPedagio.h"

namespace game {

class MepPedagioSaida : public engine::Component {
    RV_COMPONENT(MepPedagioSaida)
  public:
    MepPedagio* scriptPedagio = nullptr;

    void onTriggerExit(engine::Collider* other) override;
};
RV_DESCRIBE(MepPedagioSaida) {
    RV_BASE(engine::Component);
    RV_FIELD(scriptPedagio);
}

}  // namespace game

// A traffic lane's exit volume at a toll booth: a traffic car leaving it closes the booth's barrier.
#pragma once

#include "engine/core/Component.h"
#include "game/road/MepPedagio.h"

namespace game {

class PedagioTrafficExit : public engine::Component {
    RV_COMPONENT(PedagioTrafficExit)
  public:
    MepPedagio* scriptPedagio = nullptr;

    void onTriggerExit(engine::Collider* other) override;
};
RV_DESCRIBE(PedagioTrafficExit) {
    RV_BASE(engine::Component);
    RV_FIELD(scriptPedagio);
}

}  // namespace game

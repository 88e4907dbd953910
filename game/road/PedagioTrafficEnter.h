// A traffic lane's entry volume at a toll booth: a traffic car entering it opens the booth's barrier
// without any charge.
#pragma once

#include "engine/core/Component.h"
#include "game/road/MepPedagio.h"

namespace game {

class PedagioTrafficEnter : public engine::Component {
    RV_COMPONENT(PedagioTrafficEnter)
  public:
    MepPedagio* scriptPedagio = nullptr;

    void onTriggerEnter(engine::Collider* other) override;
};
RV_DESCRIBE(PedagioTrafficEnter) {
    RV_BASE(engine::Component);
    RV_FIELD(scriptPedagio);
}

}  // namespace game

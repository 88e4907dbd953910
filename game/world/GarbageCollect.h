// Housekeeping: every five seconds, the first five seconds after the start, hands the memory the game
// has freed back to the system.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GarbageCollect : public engine::Component {
    RV_COMPONENT(GarbageCollect)
  public:
    void onStart() override;
    void RodaLimpeza();

    int limpezas = 0;  // how many times it has run
};
RV_DESCRIBE(GarbageCollect) {
    RV_BASE(engine::Component);
    RV_OP(RodaLimpeza);
    b.property(
        "limpezas", [](const GarbageCollect& g) { return g.limpezas; }, [](GarbageCollect&, int) {});
}

}  // namespace game

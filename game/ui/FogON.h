// A fog button: AtivaFOG() switches the scene-wide fog on. Nothing is stored; the next scene brings its own
// fog.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class FogON : public engine::Component {
    RV_COMPONENT(FogON)
  public:
    void AtivaFOG();
};
RV_DESCRIBE(FogON) {
    RV_BASE(engine::Component);
    RV_OP(AtivaFOG);
}

}  // namespace game

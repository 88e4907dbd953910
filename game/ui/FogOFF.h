// A fog button: DesativaFOG() switches the scene-wide fog off. Nothing is stored; the next scene brings its
// own fog.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class FogOFF : public engine::Component {
    RV_COMPONENT(FogOFF)
  public:
    void DesativaFOG();
};
RV_DESCRIBE(FogOFF) {
    RV_BASE(engine::Component);
    RV_OP(DesativaFOG);
}

}  // namespace game

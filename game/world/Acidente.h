// An accident scene placed along a road (crashed cars, cones, a police car). Only a few of them are there
// on any given drive: when the scene loads, each one stays with a chance of `chanceDeAparecerEm100` + 1
// in 100 and is removed otherwise.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Acidente : public engine::Component {
    RV_COMPONENT(Acidente)
  public:
    int chanceDeAparecerEm100 = 10;

    void onCreate() override;
};
RV_DESCRIBE(Acidente) {
    RV_BASE(engine::Component);
    RV_FIELD(chanceDeAparecerEm100);
}

}  // namespace game

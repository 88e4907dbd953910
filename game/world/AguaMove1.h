// The same moving water as AguaMove, as a second component so one object can scroll two materials.
#pragma once

#include "game/world/AguaMove.h"

namespace game {

class AguaMove1 : public AguaMove {
    RV_COMPONENT(AguaMove1)
};

RV_DESCRIBE(AguaMove1) {
    RV_BASE(AguaMove);
}

}  // namespace game

// The trailer's indicator lamps: the same blinking as the truck's `Luzes`, on the trailer's own lamp
// objects, so a coupled trailer signals with the truck.
#pragma once

#include "game/presentation/Luzes.h"

namespace game {

class LuzesCarreta : public Luzes {
    RV_COMPONENT(LuzesCarreta)
};

RV_DESCRIBE(LuzesCarreta) {
    RV_BASE(Luzes);
}

}  // namespace game

// The touch-screen bridge between a vehicle and its layered engine sound: speed, rpm, shifting, the
// pressed pedal and reversing; the synthesiser moves its own pedal.
#pragma once

#include "game/presentation/EngineSoundBridge.h"

namespace game {

class RodoV_RES_mob : public EngineSoundBridge {
    RV_COMPONENT(RodoV_RES_mob)
};

RV_DESCRIBE(RodoV_RES_mob) {
    RV_BASE(EngineSoundBridge);
}

}  // namespace game

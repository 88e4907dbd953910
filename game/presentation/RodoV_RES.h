// The desktop bridge between a vehicle and its layered engine sound: besides speed, rpm, shifting and
// reversing it feeds the pedal value from the stock engine volume when the synthesiser takes the pedal
// from outside.
#pragma once

#include "game/presentation/EngineSoundBridge.h"

namespace game {

class RodoV_RES : public EngineSoundBridge {
    RV_COMPONENT(RodoV_RES)
  protected:
    bool feedsPedalValue() const override { return true; }
};

RV_DESCRIBE(RodoV_RES) {
    RV_BASE(EngineSoundBridge);
}

}  // namespace game

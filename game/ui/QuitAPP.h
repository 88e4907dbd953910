// The quit button: doquit() logs "HasQuitGame" and ends the game.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class QuitAPP : public engine::Component {
    RV_COMPONENT(QuitAPP)
  public:
    void doquit();
};
RV_DESCRIBE(QuitAPP) {
    RV_BASE(engine::Component);
    RV_OP(doquit);
}

}  // namespace game

// Makes an arrow button act for as long as it is held: `whileHeld` runs once every frame while a pointer
// presses the button (its Button or other Selectable on the same object).
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/UiEvent.h"

namespace game {

class RepeatWhileHeld : public engine::Component {
    RV_COMPONENT(RepeatWhileHeld)
  public:
    engine::UiEvent<> whileHeld;

    bool held() const;
    void onFrame() override;
};
RV_DESCRIBE(RepeatWhileHeld) {
    RV_BASE(engine::Component);
    RV_EVENT(whileHeld);
}

}  // namespace game

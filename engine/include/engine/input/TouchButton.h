// An on-screen button that stands in for a key and/or an axis while a finger holds it, so code reading the
// touch-input layer (TouchInput) works the same with the keyboard and with touch controls. It goes up when
// its object is switched off, so a hidden button never stays held.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/KeyCode.h"

namespace engine {

class TouchButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
    RV_COMPONENT(TouchButton)
  public:
    KeyCode key = KeyCode::None;
    std::string axis;        // empty: no axis
    float axisValue = 1.0f;  // added to the axis while held

    bool pressed() const { return pressed_; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void onDisable() override;

  private:
    void setPressed(bool p);
    bool pressed_ = false;
};
RV_DESCRIBE(TouchButton) {
    RV_BASE(Component);
    RV_FIELD(key);
    RV_FIELD(axis);
    RV_FIELD(axisValue);
}

}  // namespace engine

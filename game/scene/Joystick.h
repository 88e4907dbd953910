// The on-screen joystick of the touch schemes (driving, look, and the walker's move and look sticks). A drag
// on its rectangle sets the stick from the finger's position, measured from the rectangle's centre in half
// widths and half heights and kept within the unit circle; let go, the stick springs back to the centre
// after each frame and snaps to it once short enough. The knob graphic, when there is one, follows the stick.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/RectTransform.h"

namespace game {

class Joystick : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IDeselectHandler {
    RV_COMPONENT(Joystick)
  public:
    engine::RectTransform* _joystickGraphic = nullptr;  // the knob, optional
    engine::Vector2 _axis;                              // length at most 1
    bool _isDragging = false;
    float joystickVertical = 0.0f;                    // −1 … 1
    float joystickHorizontal = 0.0f;                  // −1 … 1
    engine::RectTransform* _rectTransform = nullptr;  // its own rectangle, fetched on first use

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnDeselect(engine::PointerEventData& e) override;
    void onAfterFrame() override;
    // A hidden stick can no longer see the finger leave, so it lets go.
    void onDisable() override;

    void SetAxis(engine::Vector2 value);
    void UpdateJoystickGraphic();

  private:
    engine::RectTransform* rectangle();
    void setFromScreenPoint(engine::Vector2 screenPoint);
};
RV_DESCRIBE(Joystick) {
    RV_BASE(engine::Component);
    RV_FIELD(_joystickGraphic);
    RV_FIELD(_axis);
    RV_FIELD(_isDragging);
    RV_FIELD(joystickVertical);
    RV_FIELD(joystickHorizontal);
    RV_FIELD(_rectTransform);
    RV_OP(UpdateJoystickGraphic);
}

}  // namespace game

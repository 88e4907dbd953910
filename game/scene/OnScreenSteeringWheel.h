// The on-screen steering wheel of the wheel scheme: the handlers on the wheel graphic that turn a finger
// going round the wheel's centre into the scene controller's `wheelAngle` (degrees, positive clockwise,
// within ±`maxAngle`), and the per-frame work that lets a released wheel return to straight ahead and turns
// the graphic with it. The wheel's state lives in the scene controller (`wheelAngle`, `wheelPrevAngle`,
// `wheelBeingHeld`, `centerPoint`, `rectT`, `maxAngle`, `rotateSpeed`); the controller's set-up puts this
// component on its "volant" graphic and links it.
//
// A drag is read as the unsigned angle between the screen's up direction and the finger, seen from the
// centre; its change counts clockwise on the right half and anticlockwise on the left half, so going round
// the top or the bottom of the wheel keeps turning the same way. Near the centre (20 px) the direction is
// too unsteady to use and the angle stays.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/EventHandlers.h"

namespace game {

class RodoSceneController;

class OnScreenSteeringWheel : public engine::Component,
                              public engine::IPointerDownHandler,
                              public engine::IInitializePotentialDragHandler,
                              public engine::IDragHandler,
                              public engine::IPointerUpHandler {
    RV_COMPONENT(OnScreenSteeringWheel)
  public:
    RodoSceneController* sceneController = nullptr;

    // Links the wheel to its controller and measures the wheel's centre on the screen.
    void attach(RodoSceneController& controller);
    // The wheel's centre in screen pixels, from the graphic's corners.
    void UpdateRect();

    void PressEvent(engine::Vector2 screenPoint);
    void DragEvent(engine::Vector2 screenPoint);
    void ReleaseEvent(engine::Vector2 screenPoint);
    float GetClampedValue() const;
    float GetAngle() const;

    void OnPointerDown(engine::PointerEventData& e) override { PressEvent(e.position); }
    // Every movement of the finger counts, not only those beyond the drag threshold.
    void OnInitializePotentialDrag(engine::PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(engine::PointerEventData& e) override { DragEvent(e.position); }
    void OnPointerUp(engine::PointerEventData& e) override { ReleaseEvent(e.position); }

    void onFrame() override;
    // A hidden wheel can no longer see the finger leave it, so it lets go.
    void onDisable() override;

  private:
    bool linked() const;
    float angleFromUp(engine::Vector2 screenPoint) const;

    int measuredWidth_ = 0;
    int measuredHeight_ = 0;
};
RV_DESCRIBE(OnScreenSteeringWheel) {
    RV_BASE(engine::Component);
    RV_OP(UpdateRect);
}

}  // namespace game

// A ramped on-screen button: the arrow buttons (steer left/right, throttle, brake) and the zoom buttons of
// the touch schemes. Holding it raises `buttonInput` towards 1 at `sensibility` per second and letting go
// lowers it back to 0 at the same rate, so a tap gives a short, soft push instead of a full jolt.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/EventHandlers.h"

namespace game {

class RodoButton : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
    RV_COMPONENT(RodoButton)
  public:
    float buttonInput = 0.0f;  // 0 … 1
    float sensibility = 3.0f;  // 1/s
    bool pressing = false;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void onFrame() override;
    // A hidden button can no longer see the finger leave it, so it lets go at once.
    void onDisable() override;
};
RV_DESCRIBE(RodoButton) {
    RV_BASE(engine::Component);
    RV_FIELD(buttonInput);
    RV_FIELD(sensibility);
    RV_FIELD(pressing);
}

}  // namespace game

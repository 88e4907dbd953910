// A push button: a click (press and release on it) runs its onClick bindings and listeners, if it is
// clickable (`interactable`). Scripts and tests press it by object path with Press().
#pragma once

#include "engine/input/Selectable.h"
#include "engine/input/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    RV_COMPONENT(Button)
  public:
    UiEvent<> onClick;

    // Clicks the button as a pointer would; nothing happens when it is not clickable or hidden.
    void Press();
    void OnPointerClick(PointerEventData& e) override;
};
RV_DESCRIBE(Button) {
    RV_BASE(Selectable);
    RV_EVENT(onClick);
    RV_OP(Press);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::Button)

/*
 * Turns a pointer click or a direct Press call into onClick, while interactable.
 */
#include "engine/input/Button.h"

namespace engine {

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke(*this, "onClick");
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace engine

RV_DEFINE_TYPE(engine::Button)

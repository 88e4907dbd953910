/*
 * Records pointer and selection flags for a widget and derives one state from them. A press also
 * asks the current EventSystem to select this object; selected_ itself changes only when OnSelect
 * or OnDeselect arrives.
 */
#include "engine/input/Selectable.h"

#include "engine/input/EventSystem.h"
#include "engine/input/RectTransform.h"

namespace engine {

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

// The order is the priority: a widget both held and selected reports Pressed, and a
// non-interactable one reports Disabled whatever its flags say.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

RectTransform* Selectable::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    Select();
}
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}
void Selectable::OnSelect(PointerEventData&) {
    selected_ = true;
}
void Selectable::OnDeselect(PointerEventData&) {
    selected_ = false;
}
void Selectable::onDisable() {
    // Without this, a widget disabled in mid-press could come back as Pressed.
    pointerDown_ = false;
    pointerInside_ = false;
}

}  // namespace engine

RV_DEFINE_TYPE(engine::Selectable)

// The base of widgets the player operates (buttons, toggles, sliders, drop-downs, text fields): the
// clickable flag, the press / hover / selection state the window tints them by, and selection on press.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/EventHandlers.h"

namespace engine {

class RectTransform;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
RV_DESCRIBE_ENUM(SelectionState) {
    RV_VALUE(Normal);
    RV_VALUE(Highlighted);
    RV_VALUE(Pressed);
    RV_VALUE(Selected);
    RV_VALUE(Disabled);
}

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    bool interactable = true;

    // Clickable, enabled and shown.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    void Select();
    SelectionState currentSelectionState() const;
    bool isPointerDown() const { return pointerDown_; }
    RectTransform* rectTransform() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect(PointerEventData& e) override;
    void OnDeselect(PointerEventData& e) override;
    void onDisable() override;

  protected:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    bool selected_ = false;
};
RV_DESCRIBE(Selectable) {
    RV_BASE(Component);
    RV_FIELD(interactable);
    b.property(
        "state", [](const Selectable& s) { return s.currentSelectionState(); },
        [](Selectable&, const SelectionState&) {});
}

}  // namespace engine

RV_EXTERN_TYPE(engine::Selectable)

// A choice among text options. A click opens the list below the widget (above it when there is no room);
// clicking an entry chooses it, runs onValueChanged with its index and closes the list; a press anywhere else
// closes it without a change. While open, the list takes every pointer press.
#pragma once

#include <string>
#include <vector>

#include "engine/input/Selectable.h"
#include "engine/input/Text.h"
#include "engine/input/UiEvent.h"

namespace engine {

class Dropdown : public Selectable, public IPointerClickHandler {
    RV_COMPONENT(Dropdown)
  public:
    std::vector<std::string> options;
    Text* captionText = nullptr;  // shows the chosen option, optional
    UiEvent<int> onValueChanged;

    int value() const { return value_; }
    // Clamped to the options; runs onValueChanged when the choice changed.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void Show();
    void Hide();
    bool expanded() const { return expanded_; }
    // Screen rectangle of the i-th entry of the open list (origin bottom-left).
    Rect itemScreenRect(int index) const;
    // The entry under a screen point, or -1.
    int itemAt(Vector2 screenPoint) const;

    void OnPointerClick(PointerEventData& e) override;
    void onCreate() override;
    void onDisable() override;

  private:
    bool set(int index, bool notify);
    void updateCaption();
    int value_ = 0;
    bool expanded_ = false;
};
RV_DESCRIBE(Dropdown) {
    RV_BASE(Selectable);
    RV_FIELD(options);
    RV_FIELD(captionText);
    b.property(
        "value", [](const Dropdown& d) { return d.value(); },
        [](Dropdown& d, int v) { d.SetValueWithoutNotify(v); });
    RV_EVENT(onValueChanged);
    RV_OP(SetValue);
    RV_OP(SetValueWithoutNotify);
    RV_OP(Show);
    RV_OP(Hide);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::Dropdown)

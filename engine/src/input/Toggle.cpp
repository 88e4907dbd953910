/*
 * Keeps an on/off flag and a graphic that is enabled to match it; a click flips the flag while the
 * widget is interactable.
 */
#include "engine/input/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    // An unchanged value fires no event, so a listener that sets it again does not loop.
    if (on == isOn) return;
    isOn = on;
    showGraphic();
    onValueChanged.Invoke(*this, "onValueChanged", on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    showGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::onCreate() {
    showGraphic();
}

void Toggle::showGraphic() {
    if (graphic && !graphic->isDestroyed()) graphic->setEnabled(isOn);
}

}  // namespace engine

RV_DEFINE_TYPE(engine::Toggle)

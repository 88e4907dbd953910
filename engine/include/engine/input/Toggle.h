// An on/off switch: a click flips `isOn`, shows or hides its check-mark graphic and runs onValueChanged with
// the new state. Code can set the state without running the event (restoring saved settings).
#pragma once

#include "engine/input/Graphic.h"
#include "engine/input/Selectable.h"
#include "engine/input/UiEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
    RV_COMPONENT(Toggle)
  public:
    bool isOn = true;
    Graphic* graphic = nullptr;  // the check mark, optional
    UiEvent<bool> onValueChanged;

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& e) override;
    void onCreate() override;

  private:
    void showGraphic();
};
RV_DESCRIBE(Toggle) {
    RV_BASE(Selectable);
    RV_FIELD(isOn);
    RV_FIELD(graphic);
    RV_EVENT(onValueChanged);
    RV_OP(SetIsOn);
    RV_OP(SetIsOnWithoutNotify);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::Toggle)

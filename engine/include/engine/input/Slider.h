// A value between `minValue` and `maxValue` set by pressing or dragging along the widget. A change runs
// onValueChanged with the new value and moves the optional fill and handle rectangles to match.
#pragma once

#include "engine/input/Selectable.h"
#include "engine/input/UiEvent.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
RV_DESCRIBE_ENUM(SliderDirection) {
    RV_VALUE(LeftToRight);
    RV_VALUE(RightToLeft);
    RV_VALUE(BottomToTop);
    RV_VALUE(TopToBottom);
}

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
    RV_COMPONENT(Slider)
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    RectTransform* fillRect = nullptr;    // optional
    RectTransform* handleRect = nullptr;  // optional
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds with whole numbers); runs onValueChanged when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void onCreate() override;

  private:
    bool set(float v, bool notify);
    void setFromPointer(const PointerEventData& e);
    void updateVisuals();
    float value_ = 0;
};
RV_DESCRIBE(Slider) {
    RV_BASE(Selectable);
    RV_FIELD(minValue);
    RV_FIELD(maxValue);
    RV_FIELD(wholeNumbers);
    RV_FIELD(direction);
    RV_FIELD(fillRect);
    RV_FIELD(handleRect);
    // Scene data sets the starting value without running the event.
    b.property(
        "value", [](const Slider& s) { return s.value(); },
        [](Slider& s, float v) { s.SetValueWithoutNotify(v); });
    RV_EVENT(onValueChanged);
    RV_OP(SetValue);
    RV_OP(SetValueWithoutNotify);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::Slider)

/*
 * Turns assigned numbers and pointer positions into a slider value and keeps a fill and a handle
 * in step with it. Changes from code and from the pointer meet in set(), which clamps, rounds,
 * redraws and, if asked, notifies.
 */
#include "engine/input/Slider.h"

#include <cmath>

#include "engine/input/RectTransform.h"

namespace engine {

void Slider::SetValue(float v) {
    set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    // Scene data may give the value before the range; it is clamped once the slider exists.
    if (!isCreated()) {
        if (std::isfinite(v)) value_ = v;
        return;
    }
    set(v, false);
}

float Slider::normalizedValue() const {
    // An empty range has no fraction to compute, so it counts as 0.
    return minValue == maxValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::setNormalizedValue(float t) {
    set(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t)), true);
}

bool Slider::set(float v, bool notify) {
    if (!std::isfinite(v)) return false;
    // minValue may exceed maxValue, so the bounds are sorted before clamping.
    float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) {
        // Redrawn even without a change, as the range or direction may differ since the last call.
        updateVisuals();
        return false;
    }
    value_ = v;
    updateVisuals();
    if (notify) onValueChanged.Invoke(*this, "onValueChanged", v);
    return true;
}

void Slider::setFromPointer(const PointerEventData& e) {
    auto* rt = GetComponent<RectTransform>();
    Vector2 local;
    if (!rt || !rt->ScreenPointToLocalPointInRectangle(e.position, local)) return;
    Rect r = rt->rect();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float span = horizontal ? r.width : r.height;
    if (!(span > 0)) return;
    float t = horizontal ? (local.x - r.x) / span : (local.y - r.y) / span;
    // With r.x -100, width 200 and local.x 50, t is 0.75; RightToLeft turns it into 0.25, which is
    // 2.5 on a range of 0 to 10.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    setNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) setFromPointer(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    // With no threshold, small movements adjust the value too.
    e.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) setFromPointer(e);
}

void Slider::onCreate() {
    float v = value_;
    // NaN equals nothing, so set() stores the clamped start value instead of returning early; no
    // listener is told.
    value_ = std::nanf("");
    set(v, false);
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    Vector2 lo{0, 0}, hi{1, 1};
    switch (direction) {
        case SliderDirection::LeftToRight:
            hi.x = t;
            break;
        case SliderDirection::RightToLeft:
            // At t 0.25 the fill covers 0.75 to 1 of the parent's width.
            lo.x = 1 - t;
            break;
        case SliderDirection::BottomToTop:
            hi.y = t;
            break;
        case SliderDirection::TopToBottom:
            lo.y = 1 - t;
            break;
    }
    if (fillRect && !fillRect->isDestroyed()) {
        fillRect->anchorMin = lo;
        fillRect->anchorMax = hi;
    }
    if (handleRect && !handleRect->isDestroyed()) {
        bool horizontal =
            direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
        // The handle sits on the fill's moving edge: both anchors share that coordinate and span
        // the other axis fully.
        float edge = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom
                         ? 1 - t
                         : t;
        handleRect->anchorMin = horizontal ? Vector2{edge, 0} : Vector2{0, edge};
        handleRect->anchorMax = horizontal ? Vector2{edge, 1} : Vector2{1, edge};
    }
}

}  // namespace engine

RV_DEFINE_TYPE(engine::Slider)

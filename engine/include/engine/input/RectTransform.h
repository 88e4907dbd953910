// The layout rectangle of a widget: anchors in its parent's rectangle, a size, a pivot, and the object's own
// transform on top (local position = anchored position measured from the anchor point, rotation about z,
// scale). "World" positions of widgets are screen pixels, origin bottom-left, since every canvas overlays the
// screen; conversions between screen points and a rectangle's local space go through the whole parent chain.
#pragma once

#include <array>

#include "engine/core/Component.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
    RV_COMPONENT(RectTransform)
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};  // size beyond the anchors' span, in canvas units
    Vector2 pivot{0.5f, 0.5f};

    // The pivot's offset from the anchor point: the object's local position (x, y).
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 p);
    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // Local space to screen pixels (the parent chain, this object's position, rotation and scale).
    Matrix4x4 localToScreen() const;
    // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
    std::array<Vector3, 4> GetWorldCorners() const;
    void GetWorldCorners(Vector3 corners[4]) const;
    // A screen point in this rectangle's local space (relative to the pivot). False when the rectangle has
    // no area on the screen (zero scale).
    bool ScreenPointToLocalPointInRectangle(Vector2 screenPoint, Vector2& local) const;
    bool RectangleContainsScreenPoint(Vector2 screenPoint) const;
    // The rectangle's centre on the screen.
    Vector2 screenCenter() const;
    // The axis-aligned screen bounds.
    Rect screenRect() const;
    // The canvas this widget belongs to (the nearest one above it, or its own), or null.
    Canvas* canvas() const;

    // rect() and localToScreen() at once (one walk up the parent chain).
    void layout(Rect& rect, Matrix4x4& toScreen) const;
};
RV_DESCRIBE(RectTransform) {
    RV_BASE(Component);
    RV_FIELD(anchorMin);
    RV_FIELD(anchorMax);
    RV_FIELD(sizeDelta);
    RV_FIELD(pivot);
    b.property(
        "anchoredPosition", [](const RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, const Vector2& v) { r.setAnchoredPosition(v); });
    b.property(
        "rect", [](const RectTransform& r) { return r.rect(); }, [](RectTransform&, const Rect&) {});
}

}  // namespace engine

RV_EXTERN_TYPE(engine::RectTransform)

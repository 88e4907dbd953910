// The root of a screen of widgets. A canvas covers the whole screen and lays its widgets out in canvas
// units: its reference resolution is scaled to the real screen (blending the width and height ratios by
// `matchWidthOrHeight`, 0 width … 1 height), so a screen declared for 1280×720 fits any window. Canvases
// draw, and take pointers, in `sortingOrder` (higher on top); a canvas inside another is part of it.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
    RV_COMPONENT(Canvas)
  public:
    int sortingOrder = 0;
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    bool scaleWithScreenSize = true;
    float scaleFactor = 1.0f;  // used when not scaling with the screen size

    // Screen pixels per canvas unit.
    float scale() const;
    // The screen in pixels, as the input system was told.
    Vector2 screenSize() const;
    // The screen in canvas units.
    Vector2 size() const;
    // From canvas units (origin at the screen's centre) to screen pixels (origin bottom-left).
    Matrix4x4 canvasToScreen() const;
    // False for a canvas inside another canvas.
    bool isRootCanvas() const;
};
RV_DESCRIBE(Canvas) {
    RV_BASE(Component);
    RV_FIELD(sortingOrder);
    RV_FIELD(referenceResolution);
    RV_FIELD(matchWidthOrHeight);
    RV_FIELD(scaleWithScreenSize);
    RV_FIELD(scaleFactor);
    b.property(
        "screenSize", [](const Canvas& c) { return c.screenSize(); }, [](Canvas&, const Vector2&) {});
}

}  // namespace engine

RV_EXTERN_TYPE(engine::Canvas)

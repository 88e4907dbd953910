/*
 * Relates canvas units to screen pixels: scale() picks the factor from the fixed setting or the
 * reference resolution, and size() and canvasToScreen() derive from it.
 */
#include "engine/input/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace engine {

Vector2 Canvas::screenSize() const {
    return {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())};
}

float Canvas::scale() const {
    if (!scaleWithScreenSize) return scaleFactor > 1e-4f ? scaleFactor : 1.0f;
    Vector2 s = screenSize();
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1.0f;
    // Blending the logarithms keeps a screen twice as wide and half as tall at scale 1 with match 0.5.
    float lw = std::log2(s.x / referenceResolution.x);
    // With a reference of 800x600, a 1600x300 screen and match 0.5, lw is 1 and lh is -1, so the
    // blend is 0 and the scale 1.
    float lh = std::log2(s.y / referenceResolution.y);
    return std::pow(2.0f, Mathf::Lerp(lw, lh, matchWidthOrHeight));
}

Vector2 Canvas::size() const {
    return screenSize() / scale();
}

Matrix4x4 Canvas::canvasToScreen() const {
    Vector2 s = screenSize();
    float k = scale();
    // The canvas origin lands on the screen centre.
    return Matrix4x4::TRS({s.x / 2, s.y / 2, 0}, Quaternion::identity(), {k, k, 1});
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace engine

RV_DEFINE_TYPE(engine::Canvas)

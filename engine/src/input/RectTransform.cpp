/*
 * Works out where a UI rectangle lies on the screen. layout() does the main work: it gets the
 * parent's rectangle and matrix, which may recurse up to a canvas or the bare screen, then applies
 * anchors, pivot and the local transform. The other queries call layout() afresh, so nothing is
 * cached and a change to a parent shows in the next call.
 */
#include "engine/input/RectTransform.h"

#include <cmath>

#include "engine/input/Canvas.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// Puts the origin in the middle: 800 by 600 gives a rectangle from -400, -300.
Rect centred(Vector2 size) {
    return {-size.x / 2, -size.y / 2, size.x, size.y};
}

// The layout space children of `parent` are placed in.
void spaceOf(const Transform* parent, Rect& rect, Matrix4x4& toScreen) {
    // The nearest ancestor with a RectTransform or Canvas decides; objects in between are skipped,
    // and their own transforms do not count.
    for (const Transform* t = parent; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        if (auto* r = o->GetComponent<RectTransform>()) {
            r->layout(rect, toScreen);
            return;
        }
        if (auto* c = o->GetComponent<Canvas>()) {
            rect = centred(c->size());
            toScreen = c->canvasToScreen();
            return;
        }
    }
    // Outside any canvas: the bare screen, origin bottom-left.
    rect = {0, 0, static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())};
    toScreen = Matrix4x4::identity();
}

}  // namespace

Vector2 RectTransform::anchoredPosition() const {
    Vector3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vector2 p) {
    Vector3 l = transform().localPosition();
    // Depth is kept, since the anchored position covers x and y only.
    transform().setLocalPosition({p.x, p.y, l.z});
}

void RectTransform::layout(Rect& rect, Matrix4x4& toScreen) const {
    // A root canvas ignores its own anchors and takes its rectangle from the canvas, which also
    // ends the recursion.
    if (auto* c = gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) {
        rect = centred(c->size());
        toScreen = c->canvasToScreen();
        return;
    }
    Rect pr;
    Matrix4x4 pm;
    spaceOf(transform().parent(), pr, pm);
    Vector2 aMin{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
    Vector2 aMax{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
    // Size is the anchor span plus sizeDelta. In a parent 800 wide, anchors 0 and 1 with a
    // sizeDelta of -20 give 780; equal anchors span 0, so sizeDelta is the whole size.
    Vector2 size = aMax - aMin + sizeDelta;
    // The rectangle is placed around the pivot as local origin, so rotation and scale act about
    // the pivot. Width 200 with pivot 0.25 runs from -50 to 150.
    rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // The local position is an offset from this point, the pivot's fraction of the way between the
    // anchors.
    Vector2 ref = aMin + Vector2{(aMax.x - aMin.x) * pivot.x, (aMax.y - aMin.y) * pivot.y};
    Vector3 lp = transform().localPosition();
    toScreen = pm * Matrix4x4::TRS({ref.x + lp.x, ref.y + lp.y, lp.z}, transform().localRotation(),
                                   transform().localScale());
}

Rect RectTransform::rect() const {
    Rect r;
    Matrix4x4 m;
    layout(r, m);
    return r;
}

Matrix4x4 RectTransform::localToScreen() const {
    Rect r;
    Matrix4x4 m;
    layout(r, m);
    return m;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r;
    Matrix4x4 m;
    layout(r, m);
    // Corners run bottom-left, top-left, top-right, bottom-right in local space, and they are in
    // screen coordinates.
    return {m.MultiplyPoint3x4({r.x, r.y, 0}), m.MultiplyPoint3x4({r.x, r.y + r.height, 0}),
            m.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0}),
            m.MultiplyPoint3x4({r.x + r.width, r.y, 0})};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    auto c = GetWorldCorners();
    for (size_t i = 0; i < 4; ++i) corners[i] = c[i];
}

bool RectTransform::ScreenPointToLocalPointInRectangle(Vector2 screenPoint, Vector2& local) const {
    Rect r;
    Matrix4x4 m;
    layout(r, m);
    // A widget scaled to nothing has no local space to convert into.
    Vector3 ex = m.MultiplyVector({1, 0, 0}), ey = m.MultiplyVector({0, 1, 0});
    float area = ex.x * ey.y - ex.y * ey.x;
    // The area is the determinant of the two mapped axes, near 0 when the matrix has no usable
    // inverse. The negated comparison also catches NaN.
    if (!(std::fabs(area) > 1e-12f)) return false;
    Vector3 p = m.inverse().MultiplyPoint3x4({screenPoint.x, screenPoint.y, 0});
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    local = {p.x, p.y};
    return true;
}

// Tests in local space, so rotated widgets work too. Edges count as inside, so two touching
// rectangles both contain a point on their shared edge.
bool RectTransform::RectangleContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(screenPoint, local)) return false;
    Rect r = rect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

Vector2 RectTransform::screenCenter() const {
    Rect r;
    Matrix4x4 m;
    layout(r, m);
    Vector3 c = m.MultiplyPoint3x4({r.x + r.width / 2, r.y + r.height / 2, 0});
    return {c.x, c.y};
}

// Upright box around the four corners; for a rotated widget it is larger than the widget itself.
Rect RectTransform::screenRect() const {
    auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Canvas* RectTransform::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

}  // namespace engine

RV_DEFINE_TYPE(engine::RectTransform)

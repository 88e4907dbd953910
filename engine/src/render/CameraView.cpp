/*
 * Turns a camera's pose, clip planes and viewport rectangle into matrices, and converts points
 * between world space and target pixels. Both conversions start from the same clamped pixel
 * rectangle and its aspect ratio, which keeps them in step. The z of a screen point is the
 * distance ahead of the camera, given by worldToScreenPoint and expected by screenToWorldPoint.
 * Nothing is cached, so each call uses the current field values.
 */
#include "engine/render/CameraView.h"

#include <algorithm>

namespace engine {

Matrix4x4 CameraView::viewMatrix() const {
    return Matrix4x4::LookAt(position, position + rotation * Vector3::forward(), rotation * Vector3::up());
}

Matrix4x4 CameraView::projectionMatrix(float aspectRatio) const {
    // Near is raised to at least 0.0001 and far to at least near + 0.001, so zero, equal or
    // reversed planes still leave a depth range: 0 and 0 become 0.0001 and 0.0011.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = std::max(orthographicSize, 1e-4f);
        return Matrix4x4::Ortho(-h * aspectRatio, h * aspectRatio, -h, h, n, f);
    }
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 0.01f, 179.99f), aspectRatio, n, f);
}

Rect CameraView::pixelRect(int targetWidth, int targetHeight) const {
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // The edges are clamped, not the size, so a part outside the target is cut off rather than
    // shifted in: x = -0.25 with width 0.5 gives 0 to 0.25, or 200 pixels of 800.
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * targetWidth, y0 * targetHeight, std::max(x1 - x0, 0.0f) * targetWidth,
            std::max(y1 - y0, 0.0f) * targetHeight};
}

float CameraView::aspect(int targetWidth, int targetHeight) const {
    Rect r = pixelRect(targetWidth, targetHeight);
    return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

Vector3 CameraView::worldToScreenPoint(const Vector3& world, int w, int h) const {
    Rect r = pixelRect(w, h);
    Matrix4x4 view = viewMatrix();
    Vector3 v = view.MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix(aspect(w, h)) * Vector4{v.x, v.y, v.z, 1.0f};
    // A point in the camera's own plane has w near 0; using 0 here puts it at the centre of the
    // rectangle instead of dividing by zero.
    float iw = std::fabs(clip.w) > 1e-8f ? 1.0f / clip.w : 0.0f;
    return {r.x + (clip.x * iw * 0.5f + 0.5f) * r.width, r.y + (clip.y * iw * 0.5f + 0.5f) * r.height, -v.z};
}

Vector3 CameraView::screenToWorldPoint(const Vector3& screen, int w, int h) const {
    Rect r = pixelRect(w, h);
    float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f;
    float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2.0f - 1.0f : 0.0f;
    float a = aspect(w, h);
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * a, ny * orthographicSize, screen.z};
    } else {
        // At depth z the view reaches tan(fov / 2) * z above its axis: with 90 degrees and z = 5,
        // ny = 1 lands 5 units up.
        float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        local = {nx * t * a * screen.z, ny * t * screen.z, screen.z};
    }
    return position + rotation * local;
}

Ray CameraView::screenPointToRay(const Vector2& screen, int w, int h) const {
    Vector3 nearPoint = screenToWorldPoint({screen.x, screen.y, nearClipPlane}, w, h);
    // Two depths on the same pixel give the direction for both projections: parallel rays when
    // orthographic, spreading ones in perspective.
    Vector3 farPoint = screenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f}, w, h);
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

}  // namespace engine

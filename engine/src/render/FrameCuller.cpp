/*
 * Selects the draws of a frame that a camera should render and returns them as indices into
 * frame.draws. Each mesh's bounds are moved to world space, then tested by layer and distance, by
 * apparent size, and last against six planes taken from the combined projection and view matrix. A
 * test can only reject, so their order affects cost and not the result.
 */
#include "engine/render/FrameCuller.h"

#include <algorithm>
#include <cmath>

namespace engine {

Frustum Frustum::fromMatrix(const Matrix4x4& m) {
    // Gribb–Hartmann: each plane is row 3 ± row i of the matrix.
    auto row = [&m](int r) { return Vector4{m.m[0][r], m.m[1][r], m.m[2][r], m.m[3][r]}; };
    // The matrix is indexed column first, so a row has to be gathered across the four columns.
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vector4 a, Vector4 b, float s) {
        return Vector4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
    };
    Frustum f;
    // A visible point satisfies -w <= x <= w, which gives x + w >= 0 and w - x >= 0, and likewise
    // for y and z. The inside of each plane is therefore its non-negative side.
    f.planes_ = {add(r3, r0, 1),  add(r3, r0, -1), add(r3, r1, 1),
                 add(r3, r1, -1), add(r3, r2, 1),  add(r3, r2, -1)};
    for (auto& p : f.planes_) {
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Scaling keeps the sign and turns plane values into distances. A plane without a normal
        // stays as it is, to avoid dividing by zero.
        if (len > 0) p = {p.x / len, p.y / len, p.z / len, p.w / len};
    }
    return f;
}

bool Frustum::intersects(const Bounds& b) const {
    for (const auto& p : planes_) {
        // r is the box's half-size measured along the plane normal, so d + r belongs to its
        // innermost corner. With extents of 1 and normal (1, 0, 0), a centre 0.5 outside gives
        // -0.5 + 1 and passes. Planes are tested one by one, so a box just outside a frustum
        // corner can also pass.
        float r = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
        float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        if (d + r < 0) return false;
    }
    return true;
}

bool Frustum::contains(const Vector3& q) const {
    for (const auto& p : planes_) {
        if (p.x * q.x + p.y * q.y + p.z * q.z + p.w < 0) return false;
    }
    return true;
}

bool FrameCuller::withinDistance(const CameraView& camera, const Bounds& wb, int layer, float drawDistance) {
    // The layer is a bit number in a 32-bit mask; shifting by a value outside 0 to 31 is
    // undefined.
    if (layer < 0 || layer > 31) return false;
    if (!(camera.cullingMask & (1u << layer))) return false;
    float limit = camera.layerCullDistances[static_cast<size_t>(layer)];
    // A zero, negative or NaN layer limit means the far plane. The draw distance can then only
    // shorten it: far 1000 with draw distance 300 gives 300.
    if (!(limit > 0)) limit = camera.farClipPlane;
    if (drawDistance > 0) limit = std::min(limit, drawDistance);
    float distance;
    if (camera.layerCullSpherical) {
        distance = wb.distanceTo(camera.position);
    } else {
        // Depth of the box's nearest point along the view direction.
        Vector3 f = camera.forward();
        float reach =
            std::fabs(f.x) * wb.extents.x + std::fabs(f.y) * wb.extents.y + std::fabs(f.z) * wb.extents.z;
        // This is negative for a box behind the camera, which passes here and is left to the
        // frustum test.
        distance = Vector3::Dot(wb.center - camera.position, f) - reach;
    }
    return distance <= limit;
}

bool FrameCuller::tooSmallToSee(const CameraView& camera, const Bounds& wb) {
    const float radius = wb.extents.magnitude();
    // Half the view's height at the box's distance (perspective) or everywhere (orthographic).
    float halfView = camera.orthographicSize;
    if (!camera.orthographic) {
        const float tanHalf = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
        // With a 90 degree view, a box 100 units away is measured against a half-height of 100. At
        // distance 0 the half-height is 0, so the box is kept.
        halfView = (wb.center - camera.position).magnitude() * tanHalf;
    }
    return radius < kSmallestOnScreen * halfView;
}

void FrameCuller::cull(const RenderFrame& frame, const CameraView& camera, float aspect,
                       std::vector<uint32_t>& out) {
    out.clear();
    Frustum fr = Frustum::fromMatrix(camera.projectionMatrix(aspect) * camera.viewMatrix());
    float drawDistance = frame.quality.drawDistance;
    for (size_t i = 0; i < frame.draws.size(); ++i) {
        const DrawItem& d = frame.draws[i];
        if (!d.mesh || !d.material || !hasExtent(d.mesh->bounds())) continue;
        Bounds wb = d.mesh->bounds().transformed(d.world);
        if (!withinDistance(camera, wb, d.layer, drawDistance)) continue;
        if (tooSmallToSee(camera, wb)) continue;
        if (!fr.intersects(wb)) continue;
        out.push_back(static_cast<uint32_t>(i));
    }
}

}  // namespace engine

// Axis-aligned bounding boxes in centre/extents form, used for mesh bounds and culling.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis

    static Bounds fromMinMax(const Vector3& lo, const Vector3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    bool contains(const Vector3& p) const {
        Vector3 d = p - center;
        return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
    }
    void encapsulate(const Vector3& p) {
        Vector3 lo = min(), hi = max();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        *this = fromMinMax(lo, hi);
    }
    // The box that holds this one after transforming it by `m` (translation, rotation, scale).
    Bounds transformed(const Matrix4x4& m) const {
        Vector3 c = m.MultiplyPoint3x4(center);
        Vector3 e;
        for (int row = 0; row < 3; ++row) {
            e[row] = std::fabs(m.m[0][row]) * extents.x + std::fabs(m.m[1][row]) * extents.y +
                     std::fabs(m.m[2][row]) * extents.z;
        }
        return {c, e};
    }
    // Distance from `p` to the nearest point of the box (0 inside).
    float distanceTo(const Vector3& p) const {
        Vector3 d = p - center;
        Vector3 o{std::max(std::fabs(d.x) - extents.x, 0.0f), std::max(std::fabs(d.y) - extents.y, 0.0f),
                  std::max(std::fabs(d.z) - extents.z, 0.0f)};
        return o.magnitude();
    }
    bool operator==(const Bounds&) const = default;
};

}  // namespace engine

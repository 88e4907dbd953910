// Pose helpers shared by the components that place a shape or wheel in their body's frame.
#pragma once

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

// Pose of `t` in the frame of `frame`.
inline void relativePose(const Transform& frame, const Transform& t, Vector3& p, Quaternion& q) {
    Quaternion inv = frame.rotation().inverse();
    p = inv * (t.position() - frame.position());
    q = (inv * t.rotation()).normalized();
}
inline Vector3 absScale(const Vector3& s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

}  // namespace engine

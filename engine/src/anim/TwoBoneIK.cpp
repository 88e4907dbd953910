#include "engine/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

namespace {

float angleBetween(const Vector3& a, const Vector3& b) {
    const float d = Vector3::Dot(a.normalized(), b.normalized());
    return std::acos(std::clamp(d, -1.0f, 1.0f));
}

// Any unit vector perpendicular to v.
Vector3 perpendicular(const Vector3& v) {
    Vector3 p = Vector3::Cross(v, Vector3::up());
    if (p.sqrMagnitude() < 1e-8f) p = Vector3::Cross(v, Vector3::right());
    return p.normalized();
}

void rotateWorld(Transform& t, const Quaternion& delta) {
    t.setRotation(delta * t.rotation());
}

}  // namespace

bool SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const TwoBoneIKGoal& goal) {
    const float posWeight = Mathf::Clamp01(goal.positionWeight);
    const float rotWeight = Mathf::Clamp01(goal.rotationWeight);
    const Vector3 a = upper.position();
    const Vector3 b = lower.position();  // the middle joint
    const Vector3 c = end.position();
    const float lab = (b - a).magnitude();
    const float lcb = (c - b).magnitude();
    if (lab < 1e-5f || lcb < 1e-5f || !std::isfinite(goal.position.x + goal.position.y + goal.position.z))
        return false;

    if (posWeight > 0.0f) {
        const Vector3 t = Vector3::Lerp(c, goal.position, posWeight);
        // Keep the reach just short of straight and beyond folded, where the angles are undefined.
        const float lat = std::clamp((t - a).magnitude(), std::fabs(lab - lcb) + 1e-4f, lab + lcb - 1e-4f);

        // Bend in the current plane of the limb (or any plane when it is straight).
        Vector3 axis = Vector3::Cross(c - a, b - a);
        if (axis.sqrMagnitude() < 1e-10f) {
            const Vector3 side = goal.hintWeight > 0.0f ? goal.hint - a : perpendicular(c - a);
            axis = Vector3::Cross(c - a, side);
            if (axis.sqrMagnitude() < 1e-10f) axis = perpendicular(c - a);
        }
        axis = axis.normalized();

        // The reach depends only on the middle joint's angle: open or close it to the angle the
        // triangle of the two bones and the reach has. The sense of a rotation about `axis` follows the
        // engine's handedness, so it is checked rather than assumed.
        const float babc0 = angleBetween(a - b, c - b);
        const float babc1 =
            std::acos(std::clamp((lat * lat - lab * lab - lcb * lcb) / (-2.0f * lab * lcb), -1.0f, 1.0f));
        const float delta = (babc1 - babc0) * Mathf::Rad2Deg;
        const Quaternion before = lower.rotation();
        rotateWorld(lower, Quaternion::AngleAxis(delta, axis));
        const float reached = angleBetween(a - b, end.position() - b);
        if (std::fabs(reached - babc1) > std::fabs(delta) * Mathf::Deg2Rad * 0.5f + 1e-4f) {
            lower.setRotation(before);
            rotateWorld(lower, Quaternion::AngleAxis(-delta, axis));
        }

        // Swing the whole limb so the end points at the target.
        const Vector3 c1 = end.position();
        rotateWorld(upper, Quaternion::FromToRotation(c1 - a, t - a));

        // Twist about the reach so the middle joint faces the hint.
        if (goal.hintWeight > 0.0f) {
            const Vector3 reach = (t - a).normalized();
            const Vector3 elbow = Vector3::ProjectOnPlane(lower.position() - a, reach);
            const Vector3 wanted = Vector3::ProjectOnPlane(goal.hint - a, reach);
            if (elbow.sqrMagnitude() > 1e-10f && wanted.sqrMagnitude() > 1e-10f) {
                const float twist =
                    Vector3::SignedAngle(elbow, wanted, reach) * Mathf::Clamp01(goal.hintWeight);
                rotateWorld(upper, Quaternion::AngleAxis(twist, reach));
            }
        }
    }
    if (rotWeight > 0.0f) end.setRotation(Quaternion::Slerp(end.rotation(), goal.rotation, rotWeight));
    return true;
}

}  // namespace engine

/*
 * Does the arithmetic for smoothing, vectors, rotations and 4x4 matrices. Matrices are indexed as
 * m[column][row] and multiply column vectors, so in a product the right-hand matrix acts first.
 * Rotations are quaternions, and the functions that build them return unit length or the identity,
 * which rotating a vector relies on. Directions too short to normalize are caught before a
 * division and give a fixed fallback.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

// Moves like a critically damped spring. The caller keeps velocity between calls, since each step
// continues from the speed the last one left.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // The lower bound keeps omega finite when the caller passes zero or a negative time.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    // Limits the speed by pulling the target nearer. With maxSpeed 10 and smoothTime 0.3 the gap
    // is at most 3, so going from 0 to 100 aims at 3 in this step.
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Both sides are true when a rising value has passed the real target, and both false when a
    // falling one has reached or passed it. The result then lands on the target and the velocity
    // becomes zero.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

double Mathf::Round3HalfEven(double v) {
    double scaled = v * 1000.0;
    double r = std::nearbyint(scaled);  // default rounding mode: to nearest, ties to even
    // Representation error can put an intended tie a hair off 0.5; treat near-ties as ties.
    double frac = scaled - std::floor(scaled);
    // A product of 13.4999999999 would round to 13, but it counts as the tie 13.5 and goes to the
    // even 14. Likewise 12.5 goes to 12.
    if (std::fabs(frac - 0.5) < 1e-9) {
        double lo = std::floor(scaled);
        // Comparing the remainder with zero also works below zero, where fmod gives -1 for an odd
        // number: -12.5 has the floor -13 and rounds to -12.
        r = std::fmod(lo, 2.0) == 0.0 ? lo : lo + 1.0;
    }
    return r / 1000.0;
}

// The result is unsigned, from 0 to 180 degrees, and is 0 when either vector is almost zero.
float Vector2::Angle(Vector2 a, Vector2 b) {
    float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos would return NaN, hence the
    // clamp.
    return std::acos(Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 d = target - current;
    float m = d.magnitude();
    // Returning the target itself ends the motion exactly, without rounding error. From (0, 0) to
    // (3, 4) with maxDelta 2 the distance is 5, so the step gives (1.2, 1.6). A negative maxDelta
    // moves away from the target.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
}

// Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on (2, 0, 0)
// gives 6 / 4 = 1.5 times the normal, which is (3, 0, 0).
Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sq = onNormal.sqrMagnitude();
    if (sq < 1e-15f) return {};
    return onNormal * (Dot(v, onNormal) / sq);
}

// With a plane normal of almost zero length the projection is zero, so v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float m = v.magnitude();
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.magnitude();
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// The sign comes from the side of axis on which the cross product falls: forward to right about up
// is +90. If the cross product is perpendicular to axis, the angle stays positive.
float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    float s = Dot(axis, Cross(from, to));
    return s < 0 ? -a : a;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    // Limits the length of the whole gap, not each axis, so the speed limit doesn't bend the
    // direction of travel.
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    Vector3 t = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = t + (change + temp) * exp;
    // A positive dot product means that the output lies beyond the target as seen from the start,
    // so it is put on the target and the velocity is zeroed.
    if (Dot(originalTo - current, output - originalTo) > 0) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : Vector3{};
    }
    return output;
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w(q×v) + 2q×(q×v)
    Vector3 q{x, y, z};
    // The doubled cross product serves both terms, which saves building a matrix. The formula
    // holds for a unit quaternion only.
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

// The axis may have any length, and a zero axis gives no rotation. The sine and cosine are of half
// the angle: 90 degrees about y is (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// eulerAngles takes rotations apart in this same order, so a change here needs the matching change
// there.
Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // Applied z first, then x, then y: q = qy * qx * qz.
    return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
}

static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, which must become 0 to stay
    // inside the range.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

// x comes from an arcsine and so lies within 90 degrees of level. Euler(100, 0, 0) therefore comes
// back as (80, 180, 180), which is the same rotation.
Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // Rotation matrix elements needed for the z-x-y decomposition (R = Ry * Rx * Rz).
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);  // row 1, column 2
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    // Close to a pitch of ±90 degrees, the elements used below all shrink towards zero with the
    // cosine of the pitch, and their arctangents would be mostly rounding noise. The limit lies
    // about 0.08 degrees from vertical.
    if (std::fabs(sx) < 0.999999f) {
        ex = std::asin(sx);
        float m02 = 2.0f * (q.x * q.z + q.w * q.y);
        float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        float m10 = 2.0f * (q.x * q.y + q.w * q.z);
        float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put all the remaining turn into y.
        ex = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
        float m01 = 2.0f * (q.x * q.y - q.w * q.z);
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        ey = std::atan2(-m01, m00) * (sx > 0 ? 1.0f : 1.0f);
        ez = 0.0f;
        // For a pure pitch of ±90°, y comes from the top-left block.
        float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        ey = std::atan2(-m20, m00);
    }
    return {wrap360(ex * Mathf::Rad2Deg), wrap360(ey * Mathf::Rad2Deg), wrap360(ez * Mathf::Rad2Deg)};
}

// up only has to point roughly upwards, because the true up is rebuilt from forward and right. A
// zero forward gives the identity.
Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0.0f) {
        // Forward parallel to up: pick any perpendicular right.
        r = Vector3::Cross(Vector3::forward(), f).normalized();
        // Reached when forward lies along the z axis as well, so that the first substitute fails
        // too.
        if (r.sqrMagnitude() == 0.0f) r = Vector3::right();
    }
    Vector3 u = Vector3::Cross(f, r);
    // Matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // The four cases each divide by a component that is well away from zero. For no rotation the
    // trace is 3 and s is 4, so w is 1. For a half turn about y the trace is -1, so w would be 0
    // and the branch for y is used instead.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // For opposite vectors the cross product vanishes and 1 + d is near zero, so the formula below
    // has no axis left. Any axis perpendicular to a will do, and up replaces right when a itself
    // runs along x.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and the last part is 1 + cos, which after normalizing are
    // the sine and cosine of half the angle. No trigonometric call is needed.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = bIn;
    float cosTheta = Dot(a, b);
    // q and -q are the same rotation, so flipping one of them makes the blend take the shorter way
    // round.
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Close to 1 the sine below nears zero and the division loses its accuracy. It also keeps
    // values above 1 away from acos.
    if (cosTheta > 0.9995f) return Lerp(a, b, t);
    float theta = std::acos(cosTheta);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

// Blends along a straight line and then restores unit length, so the turning speed isn't quite
// even across t.
Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = bIn;
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The dot product is the cosine of half the angle, hence the doubling. Its absolute value
    // makes q and -q count as equal.
    float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Angle reports rotations closer than about 0.16 degrees as 0, so these snap to the goal and
    // the division below stays defined.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. Slerp clamps a negative limit to no
    // movement.
    return Slerp(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

// Scales first, then rotates, then translates. The first three columns are the rotated and scaled
// axes, and the fourth is the position.
Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    Matrix4x4 out;
    Vector3 cx = r * Vector3{s.x, 0, 0};
    Vector3 cy = r * Vector3{0, s.y, 0};
    Vector3 cz = r * Vector3{0, 0, s.z};
    out.m[0][0] = cx.x, out.m[0][1] = cx.y, out.m[0][2] = cx.z, out.m[0][3] = 0;
    out.m[1][0] = cy.x, out.m[1][1] = cy.y, out.m[1][2] = cy.z, out.m[1][3] = 0;
    out.m[2][0] = cz.x, out.m[2][1] = cz.y, out.m[2][2] = cz.z, out.m[2][3] = 0;
    out.m[3][0] = t.x, out.m[3][1] = t.y, out.m[3][2] = t.z, out.m[3][3] = 1;
    return out;
}

// Maps the near plane to -1 and the far plane to 1 in depth. zNear and zFar must differ, and
// aspect must not be zero.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    Matrix4x4 p;
    float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    p.m[0][0] = f / aspect;
    p.m[1][1] = f;
    p.m[2][2] = (zFar + zNear) / (zNear - zFar);
    // Copies -z into w, so the later division by w shrinks things with distance.
    p.m[2][3] = -1.0f;
    p.m[3][2] = 2.0f * zFar * zNear / (zNear - zFar);
    p.m[3][3] = 0.0f;
    return p;
}

// Each axis is scaled to a width of 2 and then shifted: with l = 0 and r = 800, x = 800 gives 2 -
// 1 = 1. Opposite bounds must differ.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 o;
    o.m[0][0] = 2.0f / (r - l);
    o.m[1][1] = 2.0f / (t - b);
    o.m[2][2] = -2.0f / (f - n);
    o.m[3][0] = -(r + l) / (r - l);
    o.m[3][1] = -(t + b) / (t - b);
    o.m[3][2] = -(f + n) / (f - n);
    return o;
}

// up must not be parallel to the viewing direction, or the right axis comes out as zero.
Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // World (left-handed, +z forward) to view space (right-handed, camera looks down -z).
    Vector3 f = (target - eye).normalized();
    Vector3 r = Vector3::Cross(up, f).normalized();
    Vector3 u = Vector3::Cross(f, r);
    Matrix4x4 v;
    // The axes go into rows because the inverse of a rotation is its transpose.
    v.m[0][0] = r.x, v.m[1][0] = r.y, v.m[2][0] = r.z;
    v.m[0][1] = u.x, v.m[1][1] = u.y, v.m[2][1] = u.z;
    v.m[0][2] = -f.x, v.m[1][2] = -f.y, v.m[2][2] = -f.z;
    // These offsets bring the eye itself to the origin of view space.
    v.m[3][0] = -Vector3::Dot(r, eye);
    v.m[3][1] = -Vector3::Dot(u, eye);
    v.m[3][2] = Vector3::Dot(f, eye);
    return v;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    // Divides by w for projective matrices. A w of zero would give infinities, so the point is
    // then returned undivided.
    float w = r.w != 0.0f ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}

// Leaves out the w row, so it matches MultiplyPoint only for matrices that have no projection.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Ignores the translation, as a direction has no position, but scale still changes the length.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) t.m[c][r] = m[r][c];
    return t;
}

Matrix4x4 Matrix4x4::inverse() const {
    const float* a = data();
    float inv[16];
    // Cofactors over the flat array, already in transposed place. Row or column order makes no
    // difference here, since transposing the input just transposes the inverse.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses four of the cofactors to expand the determinant.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // Only an exact zero is caught, and the result is then a default-constructed matrix.
    if (det == 0.0f) return r;
    float invDet = 1.0f / det;
    float* o = &r.m[0][0];
    for (int i = 0; i < 16; ++i) o[i] = inv[i] * invDet;
    return r;
}

}  // namespace engine

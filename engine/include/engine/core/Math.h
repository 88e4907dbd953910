// Vectors, quaternions, matrices and scalar helpers with the game's conventions:
// y up, z forward, x right (left-handed); Euler angles in degrees composed z, then x, then y, and read
// back in 0…360; lerps clamp their factor to 0…1; sign(0) is +1.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float, a subnormal. Adding it to an ordinary value changes nothing, so it
// can't serve as a comparison tolerance; Approximately carries its own.
inline constexpr float Epsilon = 1.401298e-45f;
inline constexpr float Infinity = INFINITY;

// Both ends are inclusive. The low bound is tested first, so with lo above hi a value below lo
// gives lo and the rest give hi. NaN fails both tests and passes through unchanged, also in the
// functions built on this one.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
// At t = 1 the result is a + (b - a), which rounding can leave a hair away from b; compare with a
// tolerance rather than for equality.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
// A factor outside 0…1 extrapolates: from 0 to 10, t = 1.5 gives 15.
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// The equality test avoids dividing by zero: an empty range gives 0 whatever v is. A descending
// range works too: from 10 to 0, v = 2.5 gives -7.5 / -10 = 0.75.
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
// Sign with sign(0) = +1.
inline float Sign(float v) {
    // Negative zero also counts as +1, while NaN fails the comparison and gives -1.
    return v >= 0.0f ? 1.0f : -1.0f;
}
inline float Abs(float v) {
    return std::fabs(v);
}
// If either argument is NaN the comparison fails and b is returned, so the order of the arguments
// matters then; Max behaves alike.
inline float Min(float a, float b) {
    return a < b ? a : b;
}
inline float Max(float a, float b) {
    return a > b ? a : b;
}
// floor rounds towards minus infinity, so negative input wraps upwards: -30 with length 360 gives
// -30 + 360 = 330. The clamp catches rounding at the ends, which means a tiny negative t can
// return length itself. A length of zero gives NaN.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Wraps over a full there-and-back trip, then folds the second half down. With length 3, t = 4
// stays 4 after wrapping to 6 and gives 3 - |4 - 3| = 2.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Shortest signed difference between two angles in degrees, in -180…180.
inline float DeltaAngle(float current, float target) {
    // Wrapping first makes inputs of several turns work; the larger half is then turned into a
    // negative difference. From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is
    // 340, so -20. Exactly half a turn stays +180.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
// The result isn't wrapped back: from 350 to 10 at t = 1 it is 370, not 10.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
// Returning target itself once it is within reach prevents overshoot and lets callers test for
// arrival by equality. A negative maxDelta moves away from target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    // The step is taken towards current + delta, the copy of target nearest to current, so the
    // turn goes the short way: from 350 to 10 by at most 5 gives 355. Intermediate results may
    // pass 360, but once the gap is under maxDelta the caller's own target value is returned, so
    // the number can drop by a full turn there.
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}
// Critically damped spring towards target; velocity is the caller's state.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// Rounds to 3 decimals, halves to even (as decimal rounding of the printed value).
double Round3HalfEven(double v);
// Rounds half away from zero (the "0" number format).
inline double RoundHalfAwayFromZero(double v) {
    // Negative values are mirrored, rounded and mirrored back: -2.5 becomes -floor(3.0) = -3,
    // where floor(v + 0.5) alone would give -2.
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}
inline bool Approximately(float a, float b) {
    // The tolerance is relative for large values, about 0.001 near 1000, with a fixed floor of
    // about 9.5e-7 so that values near zero can still match. Two equal infinities don't match,
    // because their difference is NaN.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    // Exact comparison of the components, without a tolerance; the other types here compare the
    // same way.
    bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const {
        float m = magnitude();
        // Vectors of length 1e-5 or less become zero instead of being divided by a tiny number, so
        // callers can't count on a unit length.
        return m > 1e-5f ? *this / m : Vector2{};
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float m = v.magnitude();
        // Scales rather than clips the components, keeping the direction: (3, 4) limited to 2
        // becomes (1.2, 1.6). The m > 0 test avoids a division by zero when maxLength is negative
        // and the vector is zero.
        return m > maxLength && m > 0 ? v * (maxLength / m) : v;
    }
    // Unsigned angle in degrees, 0…180.
    static float Angle(Vector2 a, Vector2 b);
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
};
inline Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vector3&) const = default;
    // An index other than 0 or 1 selects z, so a wrong index goes unnoticed instead of reading
    // outside the vector.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: right × up gives forward, up × right gives back.
    // Parallel vectors give zero.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return a + (b - a) * Mathf::Clamp01(t);
    }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
    // Unsigned angle in degrees, 0…180.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle in degrees from `from` to `to`, signed by the rotation sense about `axis`.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                              float smoothTime, float maxSpeed, float deltaTime);
};
inline Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

// Carries the homogeneous w through a matrix product, which the Vector3 functions have no room to
// return.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vector4&) const = default;
};

// Alpha defaults to 1, so a default colour is opaque black, not transparent. Channels aren't
// limited to 0…1 by the constructor or the operators.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    // Alpha is scaled with the rest, so darkening an opaque colour this way also makes it
    // translucent.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    static Color Lerp(const Color& a, const Color& b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Warmer than pure yellow, which would be (1, 1, 0).
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
};

// x, y, z are the vector part and w the scalar part; a rotation has unit length. q and -q describe
// the same rotation, yet operator== tells them apart.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // The Hamilton product, which isn't commutative: in a * b the rotation b applies first, then
    // a. The result isn't renormalized, so rounding error builds up over long chains of products.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(const Vector3& v) const;
    bool operator==(const Quaternion&) const = default;
    Quaternion normalized() const;
    // Negating the vector part reverses the rotation; normalizing then makes the result a unit
    // rotation even if this one has drifted from unit length.
    Quaternion inverse() const { return Quaternion{-x, -y, -z, w}.normalized(); }
    // Euler angles in degrees, each in 0…360 (x pitch, y yaw, z roll).
    Vector3 eulerAngles() const;
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    // For unit quaternions this is the cosine of half the angle between the rotations, up to sign:
    // 1 and -1 both mean the same rotation.
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
};

// Column-major 4×4 matrix (m[column][row]).
struct Matrix4x4 {
    // Starts as the identity, which identity() relies on. The column comes first in memory too:
    // m[3][1] is column 3, row 1, at offset 3 * 4 + 1 = 13 from data().
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix of a camera at `eye` looking along its +z (left-handed world, right-handed clip).
    static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up);
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(const Vector3& p) const;
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    Vector3 MultiplyVector(const Vector3& v) const;
    Vector4 operator*(const Vector4& v) const;
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    // Points into this matrix, so it must not outlive it; take it from a named matrix when the
    // pointer is kept.
    const float* data() const { return &m[0][0]; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // The low edges are inside and the high edges outside, so a point on the border between two
    // adjoining rectangles belongs to just one. With x = 0 and width = 10, 0 is in and 10 is out.
    // A zero or negative size contains nothing.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine

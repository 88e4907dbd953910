// Animation curves: keys of (time, value, in-slope, out-slope) evaluated as a cubic Hermite spline through
// the keys; before the first and after the last key the curve holds the end value. Torque curves, the RPM
// curve and line widths are all curves.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
  public:
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
    // A straight line through (t0,v0) and (t1,v1) with matching slopes.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);

    float Evaluate(float t) const;
    int length() const { return static_cast<int>(keys.size()); }
    void AddKey(float time, float value);
    bool operator==(const AnimationCurve&) const = default;
};

}  // namespace engine

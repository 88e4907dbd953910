/*
 * Turns a playing time into a time inside the clip and samples key lists there. Both samplers
 * share one search for the surrounding keys and differ in the blend: vectors mix linearly, while
 * rotation keys hold Euler angles that become quaternions before the slerp. An empty key list
 * yields the caller's fallback.
 */
#include "engine/anim/AnimationClip.h"

#include <cmath>

namespace engine {

float AnimationClip::clipTime(float t) const {
    // The negated test also catches a NaN length.
    if (!(length > 0.0f) || !std::isfinite(t)) return 0.0f;
    if (t < 0.0f) t = 0.0f;
    // With length 2, time 5 wraps to 1 here; without loop it holds at 2.
    if (loop) return std::fmod(t, length);
    return t < length ? t : length;
}

namespace {

// Index of the last key at or before t (keys in increasing time), and the blend towards the next one.
template <class F>
auto sampleKeys(const std::vector<TransformKey>& keys, float t, F&& blend) {
    if (t <= keys.front().time) return blend(keys.front().value, keys.front().value, 0.0f);
    if (t >= keys.back().time) return blend(keys.back().value, keys.back().value, 0.0f);
    // The returns above leave t strictly between the first and last key, so the search ends inside
    // the list. Keys at 0, 1 and 3 with t = 2 give i = 2 and u = 0.5.
    size_t i = 1;
    while (i < keys.size() && keys[i].time < t) ++i;
    const TransformKey& a = keys[i - 1];
    const TransformKey& b = keys[i];
    const float span = b.time - a.time;
    const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
    return blend(a.value, b.value, u);
}

}  // namespace

Vector3 AnimationClip::sampleVector(const std::vector<TransformKey>& keys, float t, const Vector3& fallback) {
    if (keys.empty()) return fallback;
    return sampleKeys(keys, t,
                      [](const Vector3& a, const Vector3& b, float u) { return Vector3::Lerp(a, b, u); });
}

Quaternion AnimationClip::sampleRotation(const std::vector<TransformKey>& keys, float t,
                                         const Quaternion& fallback) {
    if (keys.empty()) return fallback;
    return sampleKeys(keys, t, [](const Vector3& a, const Vector3& b, float u) {
        return Quaternion::Slerp(Quaternion::Euler(a), Quaternion::Euler(b), u);
    });
}

}  // namespace engine

RV_DEFINE_TYPE(engine::TransformKey)
RV_DEFINE_TYPE(engine::TransformTrack)
RV_DEFINE_TYPE(engine::AnimationClip)

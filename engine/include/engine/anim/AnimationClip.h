// Keyframed transform clips: per object below the animated root (named by a relative path), keys of
// local position, local rotation (Euler degrees) and local scale. Values between keys are interpolated
// linearly (rotations along the short arc); before the first key and after the last one the end values
// hold. A looping clip wraps at `length`; a clip that does not loop stops on its last pose.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

struct TransformKey {
    float time = 0;  // s from the start of the clip
    Vector3 value;
};

struct TransformTrack {
    std::string path;  // below the animator's object; empty or "." = the object itself
    std::vector<TransformKey> position;
    std::vector<TransformKey> rotation;  // Euler degrees
    std::vector<TransformKey> scale;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // s; the clip wraps here when it loops
    bool loop = true;
    std::vector<TransformTrack> tracks;

    // Clip time for `t` seconds of play: wrapped when looping, held at the end otherwise.
    float clipTime(float t) const;
    // True once a clip that does not loop has played to its end.
    bool finishedAt(float t) const { return !loop && t >= length; }

    static Vector3 sampleVector(const std::vector<TransformKey>& keys, float t, const Vector3& fallback);
    static Quaternion sampleRotation(const std::vector<TransformKey>& keys, float t,
                                     const Quaternion& fallback);
};

RV_DESCRIBE(TransformKey) {
    RV_FIELD(time);
    RV_FIELD(value);
}
RV_DESCRIBE(TransformTrack) {
    RV_FIELD(path);
    RV_FIELD(position);
    RV_FIELD(rotation);
    RV_FIELD(scale);
}
RV_DESCRIBE(AnimationClip) {
    RV_FIELD(name);
    RV_FIELD(length);
    RV_FIELD(loop);
    RV_FIELD(tracks);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::TransformKey)
RV_EXTERN_TYPE(engine::TransformTrack)
RV_EXTERN_TYPE(engine::AnimationClip)

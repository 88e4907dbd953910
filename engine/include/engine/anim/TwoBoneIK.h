// Two-bone inverse kinematics for a limb (upper arm, forearm, hand): turns the two upper bones so that
// the end bone reaches a goal as closely as the bone lengths allow, with the middle joint bending
// towards a hint (the elbow's side). Weights blend between the pose as it was and the solved pose.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Transform;

struct TwoBoneIKGoal {
    Vector3 position;
    float positionWeight = 0;  // 0…1
    Quaternion rotation;
    float rotationWeight = 0;  // 0…1: the end bone's world rotation
    Vector3 hint;
    float hintWeight = 0;  // 0…1: how far the bend plane turns towards the hint
};

// The bones must form a chain (lower below upper, end below lower); a chain with a zero-length bone is
// left as it is. Returns false when nothing could be solved.
bool SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const TwoBoneIKGoal& goal);

}  // namespace engine

// Plays keyframed transform clips on an object and its children, and runs the inverse-kinematics pass of
// a humanoid's limbs. Each layer plays one clip at a time, chosen by a named bool parameter (its
// `clipWhenTrue` while the parameter is set, its `clip` otherwise), and cross-fades when the choice
// changes; later layers win where they move the same objects. After the clips are applied, components on
// the same object that implement `AnimatorIKHandler` set the limb goals, and every limb with a goal weight
// is solved with two-bone IK. The whole update runs once per frame, after the frame hooks, so scripts
// that move the goals in their frame hook are seen in the same frame.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Animator;

struct AnimatorParameter {
    std::string name;
    bool value = false;
};

struct AnimatorLayer {
    std::string name;
    std::string parameter;     // empty: the layer always plays `clip`
    std::string clip;          // played while the parameter is clear (empty: the layer rests)
    std::string clipWhenTrue;  // played while it is set
    float speed = 1.0f;
    float fadeTime = 0.15f;  // s of cross-fade when the clip changes
};

// The limb bones of a humanoid, from the shoulder (hip) down.
struct AnimatorLimb {
    Transform* upper = nullptr;
    Transform* lower = nullptr;
    Transform* end = nullptr;
};

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
enum class AvatarIKHint { LeftKnee = 0, RightKnee = 1, LeftElbow = 2, RightElbow = 3 };

// Implemented by components next to an Animator that place the limb goals each frame.
class AnimatorIKHandler {
  public:
    virtual ~AnimatorIKHandler() = default;
    virtual void OnAnimatorIK(Animator& animator) = 0;
};

class Animator : public Component {
    RV_COMPONENT(Animator)
  public:
    std::vector<AnimationClip> clips;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    float speed = 1.0f;
    AnimatorLimb leftFoot, rightFoot, leftHand, rightHand;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    bool HasParameter(const std::string& name) const;
    // Plays `clipName` on `layer` from its start, whatever the parameter says, until the parameter's
    // choice changes.
    void Play(const std::string& clipName, int layer = 0);
    // The clip a layer shows now (empty when it rests) and its play time in seconds.
    std::string currentClip(int layer) const;
    float layerTime(int layer) const;

    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
    void SetIKHintPosition(AvatarIKHint hint, const Vector3& position);
    const TwoBoneIKGoal& ikGoal(AvatarIKGoal goal) const { return goals_[static_cast<size_t>(goal)]; }

    // Advances the clips by `dt` seconds, applies them, then runs the IK pass.
    void Evaluate(float dt);

    void onCreate() override;
    void onAfterFrame() override;

  private:
    struct Binding {
        Transform* target = nullptr;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 restScale;
    };
    struct LayerState {
        int clip = -1;
        int previous = -1;
        float time = 0;
        float previousTime = 0;
        float fade = 1;       // 0…1 towards `clip`
        bool forced = false;  // set by Play until the parameter's choice changes
        int lastChoice = -2;
    };
    int clipIndex(const std::string& name) const;
    int chosenClip(const AnimatorLayer& layer) const;
    Binding* binding(const std::string& path);
    void poseOf(int clip, float time, const Binding& b, Vector3& p, Quaternion& r, Vector3& s) const;
    void warnOnce(const std::string& message);

    std::vector<LayerState> states_;
    std::vector<std::pair<std::string, Binding>> bindings_;
    std::array<TwoBoneIKGoal, 4> goals_{};
    std::set<std::string> warned_;
};

RV_DESCRIBE(AnimatorParameter) {
    RV_FIELD(name);
    RV_FIELD(value);
}
RV_DESCRIBE(AnimatorLayer) {
    RV_FIELD(name);
    RV_FIELD(parameter);
    RV_FIELD(clip);
    RV_FIELD(clipWhenTrue);
    RV_FIELD(speed);
    RV_FIELD(fadeTime);
}
RV_DESCRIBE(AnimatorLimb) {
    RV_FIELD(upper);
    RV_FIELD(lower);
    RV_FIELD(end);
}
RV_DESCRIBE(Animator) {
    RV_BASE(Component);
    RV_FIELD(clips);
    RV_FIELD(parameters);
    RV_FIELD(layers);
    RV_FIELD(speed);
    RV_FIELD(leftFoot);
    RV_FIELD(rightFoot);
    RV_FIELD(leftHand);
    RV_FIELD(rightHand);
    RV_OP(SetBool);
    RV_OP(Play);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::AnimatorParameter)
RV_EXTERN_TYPE(engine::AnimatorLayer)
RV_EXTERN_TYPE(engine::Animator)

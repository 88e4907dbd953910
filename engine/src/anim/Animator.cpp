/*
 * Plays clips in layers on the objects below a game object, then bends limbs towards IK goals.
 * Creation binds the tracks and stores rest poses; after each frame Evaluate picks every layer's
 * clip, advances its time, writes the blended local transforms and runs the IK pass. Parameters,
 * Play and the IK setters only change state that Evaluate reads. Layers run in order, so a later
 * one overwrites an earlier one on the same object.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

void Animator::warnOnce(const std::string& message) {
    // insert reports true only for a new text, so a problem met every frame is logged once.
    if (warned_.insert(message).second) runtime().log().warning(message);
}

int Animator::clipIndex(const std::string& name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::HasParameter(const std::string& name) const {
    return std::any_of(parameters.begin(), parameters.end(),
                       [&](const AnimatorParameter& p) { return p.name == name; });
}

void Animator::SetBool(const std::string& name, bool value) {
    for (AnimatorParameter& p : parameters) {
        if (p.name == name) {
            p.value = value;
            return;
        }
    }
    warnOnce(gameObject()->path() + ": Animator has no parameter '" + name + "'.");
}

bool Animator::GetBool(const std::string& name) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == name) return p.value;
    return false;
}

// Gives -1 when the chosen name is empty or unknown. A true parameter with an empty clipWhenTrue
// therefore means no clip, not a return to the layer's ordinary one.
int Animator::chosenClip(const AnimatorLayer& layer) const {
    const bool on = !layer.parameter.empty() && GetBool(layer.parameter);
    const std::string& name = on ? layer.clipWhenTrue : layer.clip;
    return name.empty() ? -1 : clipIndex(name);
}

void Animator::Play(const std::string& clipName, int layer) {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) {
        warnOnce(gameObject()->path() + ": Animator has no layer " + std::to_string(layer) + ".");
        return;
    }
    const int clip = clipIndex(clipName);
    if (clip < 0) {
        warnOnce(gameObject()->path() + ": Animator has no clip '" + clipName + "'.");
        return;
    }
    // Play may come before the first Evaluate, when no layer has a state yet.
    states_.resize(layers.size());
    LayerState& st = states_[static_cast<size_t>(layer)];
    // Only one outgoing clip is kept: a Play during a fade drops the older clip and starts from
    // the one that was fading in.
    st.previous = st.clip;
    st.previousTime = st.time;
    st.clip = clip;
    st.time = 0;
    // A fade of 1 means finished, so with no fade time or no outgoing clip the new clip shows in
    // full at once.
    st.fade = layers[static_cast<size_t>(layer)].fadeTime > 0 && st.previous >= 0 ? 0.0f : 1.0f;
    // Holds this clip against the layer's own choice until that choice changes.
    st.forced = true;
}

std::string Animator::currentClip(int layer) const {
    // States are sized by Play and Evaluate, so before either runs the answer is an empty name.
    if (layer < 0 || layer >= static_cast<int>(states_.size())) return {};
    const int c = states_[static_cast<size_t>(layer)].clip;
    return c >= 0 ? clips[static_cast<size_t>(c)].name : std::string{};
}

float Animator::layerTime(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(states_.size())) return 0;
    return states_[static_cast<size_t>(layer)].time;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[static_cast<size_t>(goal)].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[static_cast<size_t>(goal)].rotationWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    goals_[static_cast<size_t>(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    goals_[static_cast<size_t>(goal)].rotation = rotation;
}
void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
    // A hint shares the goals_ entry of its limb, so hint values must index the same slots as goal
    // values.
    goals_[static_cast<size_t>(hint)].hintWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKHintPosition(AvatarIKHint hint, const Vector3& position) {
    goals_[static_cast<size_t>(hint)].hint = position;
}

// Finds or creates the binding for a path; an empty path or "." means the animator's own object.
// Failed lookups are stored too, with a null target, so an object added under that path later is
// not picked up.
Animator::Binding* Animator::binding(const std::string& path) {
    for (auto& [p, b] : bindings_)
        if (p == path) return b.target ? &b : nullptr;
    Binding b;
    b.target = path.empty() || path == "." ? &transform() : transform().Find(path);
    if (!b.target) {
        warnOnce(gameObject()->path() + ": Animator track '" + path + "' names no object below it.");
    } else {
        // The rest pose is whatever the object holds at its first binding, and later poses start
        // from it.
        b.restPosition = b.target->localPosition();
        b.restRotation = b.target->localRotation();
        b.restScale = b.target->localScale();
    }
    bindings_.emplace_back(path, b);
    return b.target ? &bindings_.back().second : nullptr;
}

void Animator::onCreate() {
    // Bind every track now, so the rest poses are the ones the scene built, before any clip moved them.
    for (const AnimationClip& c : clips) {
        if (!(c.length > 0.0f))
            warnOnce(gameObject()->path() + ": Animator clip '" + c.name +
                     "' has no length; it shows its first pose.");
        for (const TransformTrack& t : c.tracks) binding(t.path);
    }
    // These mistakes only warn: an unknown clip counts as none and an unknown parameter reads as
    // false.
    for (const AnimatorLayer& l : layers) {
        for (const std::string* n : {&l.clip, &l.clipWhenTrue})
            if (!n->empty() && clipIndex(*n) < 0)
                warnOnce(gameObject()->path() + ": Animator layer '" + l.name + "' names no clip '" + *n +
                         "'.");
        if (!l.parameter.empty() && !HasParameter(l.parameter))
            warnOnce(gameObject()->path() + ": Animator layer '" + l.name + "' names no parameter '" +
                     l.parameter + "'.");
    }
}

// Starts from the rest pose and lets the clip's tracks replace what they have keys for. Clip -1
// gives the plain rest pose, which is how a layer fades to nothing.
void Animator::poseOf(int clip, float time, const Binding& b, Vector3& p, Quaternion& r, Vector3& s) const {
    p = b.restPosition;
    r = b.restRotation;
    s = b.restScale;
    if (clip < 0) return;
    const AnimationClip& c = clips[static_cast<size_t>(clip)];
    const float t = c.clipTime(time);
    for (const TransformTrack& track : c.tracks) {
        // Paths were bound at create; compare by the bound object.
        for (const auto& [path, bound] : bindings_) {
            if (path != track.path || bound.target != b.target) continue;
            // The current value is the fallback, so a track with only rotation keys leaves
            // position and scale alone.
            p = AnimationClip::sampleVector(track.position, t, p);
            r = AnimationClip::sampleRotation(track.rotation, t, r);
            s = AnimationClip::sampleVector(track.scale, t, s);
        }
    }
}

void Animator::Evaluate(float dt) {
    // A bad step counts as zero, since a NaN added to a layer's time would never leave it.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    states_.resize(layers.size());
    for (size_t li = 0; li < layers.size(); ++li) {
        const AnimatorLayer& layer = layers[li];
        LayerState& st = states_[li];
        const int choice = chosenClip(layer);
        if (choice != st.lastChoice) {
            // chosenClip never returns -2, so that value marks a layer that has not chosen yet,
            // and a Play made before then survives the first choice. Any later change of choice,
            // such as a flipped parameter, ends the hold.
            if (st.lastChoice != -2) st.forced = false;
            st.lastChoice = choice;
            // When the new choice is already playing, it carries on without a restart.
            if (!st.forced && choice != st.clip) {
                st.previous = st.clip;
                st.previousTime = st.time;
                st.clip = choice;
                st.time = 0;
                st.fade = layer.fadeTime > 0 && st.previous >= 0 ? 0.0f : 1.0f;
            }
        }
        const float step = dt * speed * layer.speed;
        st.time += step;
        st.previousTime += step;
        // The fade runs on plain dt, untouched by the speeds: with fadeTime 0.2, a step of 0.05
        // adds a quarter, even for a paused clip.
        if (st.fade < 1.0f)
            st.fade = layer.fadeTime > 0 ? std::min(1.0f, st.fade + dt / layer.fadeTime) : 1.0f;
        if (st.fade >= 1.0f) st.previous = -1;
        // A layer with nothing to play writes nothing, so the poses of earlier layers stand.
        if (st.clip < 0 && st.previous < 0) continue;

        // Every object either clip moves: blend from the outgoing pose to the incoming one.
        for (const int c : {st.previous, st.clip}) {
            if (c < 0) continue;
            for (const TransformTrack& track : clips[static_cast<size_t>(c)].tracks) {
                Binding* b = binding(track.path);
                if (!b) continue;
                // Objects moved only by the outgoing clip are written here, and they blend back to
                // their rest pose.
                if (c == st.previous && st.clip >= 0) {
                    // Handled with the incoming clip when that clip moves the same object.
                    const auto& tracks = clips[static_cast<size_t>(st.clip)].tracks;
                    if (std::any_of(tracks.begin(), tracks.end(),
                                    [&](const TransformTrack& t) { return t.path == track.path; }))
                        continue;
                }
                Vector3 p0, s0, p1, s1;
                Quaternion r0, r1;
                poseOf(st.previous, st.previousTime, *b, p0, r0, s0);
                poseOf(st.clip, st.time, *b, p1, r1, s1);
                const float w = st.previous >= 0 ? st.fade : 1.0f;
                // All three parts are written even if the clip has keys for one, so the others
                // return to rest over an earlier layer's result.
                b->target->setLocalPosition(Vector3::Lerp(p0, p1, w));
                b->target->setLocalRotation(Quaternion::Slerp(r0, r1, w));
                b->target->setLocalScale(Vector3::Lerp(s0, s1, w));
            }
        }
    }

    // The IK pass: handlers place the goals, then each limb with a weight is solved.
    for (const auto& c : gameObject()->components()) {
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* handler = dynamic_cast<AnimatorIKHandler*>(c.get())) handler->OnAnimatorIK(*this);
    }
    // The order must match the AvatarIKGoal values that index goals_.
    const AnimatorLimb* limbs[4] = {&leftFoot, &rightFoot, &leftHand, &rightHand};
    for (size_t i = 0; i < 4; ++i) {
        const AnimatorLimb& limb = *limbs[i];
        const TwoBoneIKGoal& g = goals_[i];
        // A hint weight alone does not start a solve, and unused limbs may lack bones without a
        // warning.
        if (g.positionWeight <= 0 && g.rotationWeight <= 0) continue;
        if (!limb.upper || !limb.lower || !limb.end) {
            static const char* names[4] = {"leftFoot", "rightFoot", "leftHand", "rightHand"};
            warnOnce(gameObject()->path() + ": Animator has a goal for '" + names[i] +
                     "' but that limb's bones are not all set.");
            continue;
        }
        if (!SolveTwoBoneIK(*limb.upper, *limb.lower, *limb.end, g))
            warnOnce(gameObject()->path() + ": Animator limb '" + std::to_string(i) +
                     "' has a zero-length bone.");
    }
}

void Animator::onAfterFrame() {
    Evaluate(Time::deltaTime());
}

}  // namespace engine

RV_DEFINE_TYPE(engine::AnimatorParameter)
RV_DEFINE_TYPE(engine::AnimatorLayer)
RV_DEFINE_TYPE(engine::Animator)

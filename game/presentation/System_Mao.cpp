/*
 * Places the two hands' IK targets around a steering wheel according to its angle. onFrame gets
 * the angle from the vehicle, UpdateHands moves grip 1 of each hand, and OnAnimatorIK passes those
 * poses to the animator. Grips 2 to 5 are the poses grip 1 travels between. Both steps wait for
 * `ready_`, which onCreate sets once the targets are present and their rest poses are stored.
 */
#include "game/presentation/System_Mao.h"

#include <string>

#include "engine/core/Runtime.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;

namespace {

Quaternion E(float x, float y, float z) {
    return Quaternion::Euler(x, y, z);
}

// Grip 1 moves part of the way towards grip n in world space.
void blend(Transform& grip, const Transform& towards, float t) {
    // Callers pass plain ramps that run below 0 or above 1, so the limit belongs here.
    t = Clamp01(t);
    grip.setPosition(Vector3::Lerp(grip.position(), towards.position(), t));
    grip.setRotation(Quaternion::Lerp(grip.rotation(), towards.rotation(), t));
}

}  // namespace

void System_Mao::onCreate() {
    anim = GetComponent<engine::Animator>();
    vehicle_ = GetComponentInParent<RodoVehicleController>();
    std::string missing;
    const std::pair<const char*, GameObject*> required[] = {{"leftIkTarget", leftIkTarget},
                                                            {"leftIkTarget2", leftIkTarget2},
                                                            {"leftIkTarget3", leftIkTarget3},
                                                            {"leftIkTarget4", leftIkTarget4},
                                                            {"leftIkTarget5", leftIkTarget5},
                                                            {"rightIkTarget", rightIkTarget},
                                                            {"rightIkTarget2", rightIkTarget2},
                                                            {"rightIkTarget3", rightIkTarget3},
                                                            {"rightIkTarget4", rightIkTarget4},
                                                            {"rightIkTarget5", rightIkTarget5},
                                                            {"hintLeft", hintLeft},
                                                            {"hintRight", hintRight}};
    for (const auto& [name, obj] : required)
        if (!obj) missing += (missing.empty() ? "'" : ", '") + std::string(name) + "'";
    // Leaves before `ready_` is set, so the code that uses the targets without null checks does
    // not run. A missing animator or vehicle below only warns.
    if (!missing.empty()) {
        runtime().log().error(gameObject()->path() + ": System_Mao needs " + missing +
                              "; the hands are not placed on the wheel.");
        setEnabled(false);
        return;
    }
    if (!anim)
        runtime().log().warning(
            gameObject()->path() +
            ": System_Mao found no Animator on its object; the hands neither open nor reach.");
    if (!vehicle_)
        runtime().log().warning(gameObject()->path() +
                                ": System_Mao is not inside a vehicle; the hands stay on their rest grips.");
    // Local rest poses, so they hold while the vehicle moves. They must be read before the first
    // UpdateHands, which overwrites grips 1 and 5.
    rightHandDefaulRot = rightIkTarget->transform().localRotation();
    rightHandDefaultPos = rightIkTarget->transform().localPosition();
    leftHandDefaulRot = leftIkTarget->transform().localRotation();
    leftHandDefaultPos = leftIkTarget->transform().localPosition();
    rightHandDefaulRot3 = rightIkTarget3->transform().localRotation();
    rightHandDefaultPos3 = rightIkTarget3->transform().localPosition();
    leftHandDefaulRot3 = leftIkTarget3->transform().localRotation();
    leftHandDefaultPos3 = leftIkTarget3->transform().localPosition();
    rightHandDefaulRot5 = rightIkTarget5->transform().localRotation();
    rightHandDefaultPos5 = rightIkTarget5->transform().localPosition();
    leftHandDefaulRot5 = leftIkTarget5->transform().localRotation();
    leftHandDefaultPos5 = leftIkTarget5->transform().localPosition();
    ready_ = true;
}

float System_Mao::wheelAngle() const {
    if (!vehicle_ || vehicle_->isDestroyed()) return 0.0f;
    const VolantSettingsClass& w = vehicle_->_steeringWheel;
    // Wheel position times turns, in degrees: 0.5 with 1.5 turns gives 270. Without a vehicle the
    // angle is 0, which leaves the hands at rest.
    return vehicle_->angleVolantIntern * w.numberOfTurns * 360.0f;
}

void System_Mao::setOpen(const char* parameter, bool open) {
    if (anim && !anim->isDestroyed()) anim->SetBool(parameter, open);
}

void System_Mao::onFrame() {
    if (ready_) UpdateHands(wheelAngle());
}

// The blocks run in order and later ones overwrite earlier ones, for the pose as well as the open
// flag. At 120 degrees, for example, the right hand is first opened and blended to grip 2, then
// closed on grip 3. Reordering the blocks changes the result.
void System_Mao::UpdateHands(float angle) {
    if (!ready_) return;
    // NaN counts as 0.
    const float A = Clamp(angle == angle ? angle : 0.0f, -340.0f, 340.0f);
    steerangle = A;

    // Right hand.
    Transform& r1 = rightIkTarget->transform();
    Transform& r2 = rightIkTarget2->transform();
    Transform& r3 = rightIkTarget3->transform();
    Transform& r4 = rightIkTarget4->transform();
    Transform& r5 = rightIkTarget5->transform();
    // The roll of the hand with the wheel, 0 to 60 degrees. It grows from -40 to -100, so -60
    // gives 20, then holds at 60. Past -190 it starts again from 0 and grows between -280 and
    // -340.
    float r = Clamp((A < -190.0f ? -280.0f : -40.0f) - A, 0.0f, 60.0f);
    rightHandAngle = r;
    r1.setLocalRotation(rightHandDefaulRot * E(-r, 0, 0.5f * r));
    r1.setLocalPosition(rightHandDefaultPos - Vector3{0.0013f * r, 0, 0});
    if (A > 60.0f) {
        // Goes from 0 at 60 degrees to 1 at 90, so 75 is halfway to grip 2.
        blend(r1, r2, A / 30.0f - 2.0f);
        setOpen("rightOpen", true);
    } else {
        setOpen("rightOpen", false);
    }
    if (A > 90.0f) {
        // Continues from grip 2 towards grip 3: 0 at 90 degrees, 0.5 at 105. The next block takes
        // over above 110.
        const float t = Clamp01(A / 30.0f - 3.0f);
        r1.setPosition(Vector3::Lerp(r2.position(), r3.position(), t));
        r1.setRotation(Quaternion::Lerp(r2.rotation(), r3.rotation(), t));
    }
    if (A > 110.0f) {
        setOpen("rightOpen", false);
        // Grip 3's local pose is written as grip 1's local pose, so the two need the same parent
        // frame to line up.
        r1.setLocalRotation(r3.localRotation() * E(-60, 0, 30));
        r1.setLocalPosition(r3.localPosition() - Vector3{0, 0, -0.078f});
    }
    if (A < -110.0f) {
        setOpen("rightOpen", true);
        // The weight towards grip 4 is 0.2 at -110 degrees and reaches 1 at -150, where the blend
        // to grip 5 begins.
        blend(r1, r4, A / -50.0f - 2.0f);
    }
    // From 0 at -150 to 1 at -200; -175 is halfway between grips 4 and 5.
    if (A < -150.0f) blend(r1, r5, A / -50.0f - 3.0f);
    if (A < -190.0f) {
        setOpen("rightOpen", false);
        // Grip 5 itself now carries the roll, counted from its rest pose: -310 degrees gives r =
        // 30.
        r5.setLocalRotation(rightHandDefaulRot5 * E(-r, 0, 0.5f * r));
        r5.setLocalPosition(rightHandDefaultPos5 - Vector3{0, 0, 0.0016f * r});
    }
    if (A > 200.0f) {
        // Runs from -60 at 200 degrees to 0 at 260. At -60 the turn is (-60, 0, 30) and the z
        // shift 0.078, the same offsets as in the block above 110, so the hand does not jump when
        // this one takes over.
        r = Clamp(A - 260.0f, -60.0f, 0.0f);
        rightHandAngle = r;
        r1.setLocalRotation(rightHandDefaulRot3 * E(r, 0, -0.5f * r));
        r1.setLocalPosition(rightHandDefaultPos3 - Vector3{0, 0, 0.0013f * r});
    }

    // Left hand, the mirror image.
    Transform& l1 = leftIkTarget->transform();
    Transform& l2 = leftIkTarget2->transform();
    Transform& l3 = leftIkTarget3->transform();
    Transform& l4 = leftIkTarget4->transform();
    Transform& l5 = leftIkTarget5->transform();
    // Same scheme with the sign of the angle turned round: 60 degrees gives 20, and past 190 the
    // roll starts again, so 300 also gives 20.
    float l = Clamp(A + (A > 190.0f ? -280.0f : -40.0f), 0.0f, 60.0f);
    leftHandAngle = l;
    l1.setLocalRotation(leftHandDefaulRot * E(-l, 0, -0.5f * l));
    l1.setLocalPosition(leftHandDefaultPos - Vector3{-0.0013f * l, 0, 0});
    if (A < -60.0f) {
        blend(l1, l2, A / -30.0f - 2.0f);
        setOpen("leftOpen", true);
    } else {
        setOpen("leftOpen", false);
    }
    if (A < -90.0f) {
        const float t = Clamp01(A / -30.0f - 3.0f);
        l1.setPosition(Vector3::Lerp(l2.position(), l3.position(), t));
        l1.setRotation(Quaternion::Lerp(l2.rotation(), l3.rotation(), t));
    }
    if (A < -110.0f) {
        setOpen("leftOpen", false);
        l1.setLocalRotation(l3.localRotation() * E(-60, 0, -30));
        l1.setLocalPosition(l3.localPosition() - Vector3{0, 0, -0.078f});
    }
    if (A > 110.0f) {
        setOpen("leftOpen", true);
        // The left hand reaches for grips 4 and 5 on positive angles, while the right hand does so
        // on negative ones.
        blend(l1, l4, A / 50.0f - 2.0f);
    }
    if (A > 150.0f) blend(l1, l5, A / 50.0f - 3.0f);
    if (A > 190.0f) {
        setOpen("leftOpen", false);
        l5.setLocalRotation(leftHandDefaulRot5 * E(-l, 0, -0.5f * l));
        l5.setLocalPosition(leftHandDefaultPos5 - Vector3{0, 0, 0.0016f * l});
    }
    if (A < -200.0f) {
        // Positive here, where the right hand's value is negative; the minus signs below make up
        // for it. At -200 degrees l is 60, which again meets the pose of the block below -110.
        l = Clamp(A + 260.0f, 0.0f, 60.0f);
        leftHandAngle = l;
        l1.setLocalRotation(leftHandDefaulRot3 * E(-l, 0, -0.5f * l));
        l1.setLocalPosition(leftHandDefaultPos3 - Vector3{0, 0, -0.0013f * l});
    }
}

void System_Mao::OnAnimatorIK(engine::Animator& a) {
    // Before setup has succeeded, or while the component is off, no weights or poses are written.
    if (!ready_ || !isActiveAndEnabled()) return;
    using engine::AvatarIKGoal;
    using engine::AvatarIKHint;
    // One weight per side drives the elbow hint and the hand's position and rotation together, so
    // an arm fades in or out as a whole.
    a.SetIKHintPositionWeight(AvatarIKHint::LeftElbow, ikWeightLeft1);
    a.SetIKHintPositionWeight(AvatarIKHint::RightElbow, ikWeightRight1);
    a.SetIKHintPosition(AvatarIKHint::LeftElbow, hintLeft->transform().position());
    a.SetIKHintPosition(AvatarIKHint::RightElbow, hintRight->transform().position());
    a.SetIKPositionWeight(AvatarIKGoal::LeftHand, ikWeightLeft1);
    a.SetIKRotationWeight(AvatarIKGoal::LeftHand, ikWeightLeft1);
    a.SetIKPositionWeight(AvatarIKGoal::RightHand, ikWeightRight1);
    a.SetIKRotationWeight(AvatarIKGoal::RightHand, ikWeightRight1);
    // World poses of grip 1, as UpdateHands last left them.
    a.SetIKPosition(AvatarIKGoal::LeftHand, leftIkTarget->transform().position());
    a.SetIKRotation(AvatarIKGoal::LeftHand, leftIkTarget->transform().rotation());
    a.SetIKPosition(AvatarIKGoal::RightHand, rightIkTarget->transform().position());
    a.SetIKRotation(AvatarIKGoal::RightHand, rightIkTarget->transform().rotation());
}

}  // namespace game

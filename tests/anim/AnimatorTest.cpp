// Keyframed clips (sampling, looping, holding), parameter-switched layers with their cross-fade, and the
// two-bone IK of a limb: reach, the elbow's side, out-of-reach goals and weights.
#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Counts the entries that contain the text, an entry at most once, so a test can tell a single
// report from a repeated one; contains() alone could not.
int occurrences(Runtime& rt, const std::string& needle) {
    int n = 0;
    for (const Log::Entry& e : rt.log().entries()) n += e.message.find(needle) != std::string::npos;
    return n;
}

// A one-second clip moving "Part" along x from 0 to `to`. It has position keys only, so a test can
// see what happens to the rotation it leaves out.
AnimationClip slide(const std::string& name, float to, bool loop) {
    AnimationClip c;
    c.name = name;
    c.length = 1.0f;
    c.loop = loop;
    TransformTrack t;
    t.path = "Part";
    t.position = {{0.0f, {0, 0, 0}}, {1.0f, {to, 0, 0}}};
    c.tracks.push_back(t);
    return c;
}

struct AnimFixture : ::testing::Test {
    Runtime rt{Runtime::Options{}};
    GameObject* root = nullptr;
    GameObject* part = nullptr;
    Animator* anim = nullptr;

    AnimFixture() {
        rt.log().echo = false;
        registerAnimTypes(rt.types());
        root = rt.CreateGameObject("Driver");
        // Kept inactive while it is put together: finish() fills in the Animator's clips,
        // parameters and layers first and switches the object on last.
        root->SetActive(false);
        part = rt.CreateGameObject("Part", &root->transform());
        part->transform().setLocalEulerAngles({0, 30, 0});
    }
    // Call it before using `anim`, which is null until then. The single layer shows "Rest" while
    // `open` is false and "Open" while it is true.
    void finish() {
        anim = root->AddComponent<Animator>();
        anim->clips = {slide("Rest", 0, true), slide("Open", 2, false)};
        anim->parameters = {{"open", false}};
        anim->layers = {{"Hand", "open", "Rest", "Open", 1.0f, 0.0f}};
        root->SetActive(true);
    }
};

TEST(AnimationClip, SamplesBetweenKeysAndHoldsOutside) {
    std::vector<TransformKey> keys = {{0.5f, {1, 0, 0}}, {1.5f, {3, 0, 0}}};
    // Before the first key, midway and after the last: (1.0 - 0.5) / (1.5 - 0.5) is half way from
    // 1 to 3, so 2. Without keys the fallback, 7, comes back.
    EXPECT_FLOAT_EQ(AnimationClip::sampleVector(keys, 0.0f, {}).x, 1.0f);
    EXPECT_FLOAT_EQ(AnimationClip::sampleVector(keys, 1.0f, {}).x, 2.0f);
    EXPECT_FLOAT_EQ(AnimationClip::sampleVector(keys, 9.0f, {}).x, 3.0f);
    EXPECT_FLOAT_EQ(AnimationClip::sampleVector({}, 1.0f, {7, 0, 0}).x, 7.0f);
    std::vector<TransformKey> turn = {{0, {0, 0, 0}}, {1, {0, 90, 0}}};
    EXPECT_NEAR(AnimationClip::sampleRotation(turn, 0.5f, {}).eulerAngles().y, 45.0f, 1e-3f);

    AnimationClip loop = slide("L", 1, true), once = slide("O", 1, false);
    // 2.25 s into a one-second clip: two whole loops drop out and leave 0.25, while the clip that
    // does not loop stays at its end, 1.
    EXPECT_NEAR(loop.clipTime(2.25f), 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(once.clipTime(2.25f), 1.0f);
    EXPECT_TRUE(once.finishedAt(1.0f));
    loop.length = 0;
    EXPECT_FLOAT_EQ(loop.clipTime(3.0f), 0.0f);  // a clip without length shows its first pose
}

TEST_F(AnimFixture, BoolParameterSwitchesTheClipAndRestsKeepTheScenePose) {
    finish();
    anim->Evaluate(0.5f);
    EXPECT_EQ(anim->currentClip(0), "Rest");
    // A channel the clip has no keys for keeps the pose the scene gave.
    EXPECT_NEAR(part->transform().localEulerAngles().y, 30.0f, 1e-3f);
    anim->SetBool("open", true);
    // The new clip starts from its own time 0, not from the 0.5 s that "Rest" had run: 2 * 0.25 =
    // 0.5.
    anim->Evaluate(0.25f);
    EXPECT_EQ(anim->currentClip(0), "Open");
    EXPECT_NEAR(part->transform().localPosition().x, 0.5f, 1e-4f);
    anim->Evaluate(5.0f);  // does not loop: holds the last pose
    EXPECT_NEAR(part->transform().localPosition().x, 2.0f, 1e-4f);
    anim->SetBool("open", false);
    anim->Evaluate(0.0f);
    EXPECT_EQ(anim->currentClip(0), "Rest");
}

TEST_F(AnimFixture, CrossFadeBlendsFromTheOutgoingPose) {
    finish();
    anim->layers[0].fadeTime = 1.0f;
    anim->clips[0] = slide("Rest", 0, true);
    anim->clips[0].tracks[0].position = {{0, {-4, 0, 0}}};  // the rest clip holds x = -4
    anim->Evaluate(0.1f);
    EXPECT_NEAR(part->transform().localPosition().x, -4.0f, 1e-4f);
    anim->SetBool("open", true);
    anim->Evaluate(0.5f);  // half faded: between -4 and the open clip's 1.0 at t = 0.5
    // Works out to -1.5. The fade has run 0.5 s of its 1 s, so both poses count half, and the
    // incoming clip keeps moving during the fade.
    EXPECT_NEAR(part->transform().localPosition().x, -4.0f + (1.0f + 4.0f) * 0.5f, 1e-3f);
}

TEST_F(AnimFixture, BadDataIsReportedOnceAndNeverCrashes) {
    AnimationClip ghost = slide("Ghost", 1, true);
    ghost.tracks[0].path = "Nope/Nothing";
    finish();
    anim->clips.push_back(ghost);
    anim->Play("Ghost");
    // Two evaluations here and two SetBool calls below: a report per call would raise the counts
    // to 2.
    anim->Evaluate(0.1f);
    anim->Evaluate(0.1f);
    anim->SetBool("missing", true);
    anim->SetBool("missing", true);
    anim->Play("NoSuchClip", 0);
    anim->Play("Rest", 4);
    EXPECT_EQ(occurrences(rt, "Animator track 'Nope/Nothing' names no object below it."), 1);
    EXPECT_EQ(occurrences(rt, "Driver: Animator has no parameter 'missing'."), 1);
    EXPECT_TRUE(rt.log().contains("Animator has no clip 'NoSuchClip'.", Log::Level::Warning));
    EXPECT_TRUE(rt.log().contains("Animator has no layer 4.", Log::Level::Warning));
}

// An arm along +x from the shoulder: upper arm 0.3, forearm 0.3.
struct ArmFixture : ::testing::Test {
    Runtime rt{Runtime::Options{}};
    Transform* shoulder = nullptr;
    Transform* elbow = nullptr;
    Transform* hand = nullptr;
    // Leaves the shoulder at the origin and the arm straight, with a full reach of 0.6.
    ArmFixture() {
        rt.log().echo = false;
        shoulder = &rt.CreateGameObject("Shoulder")->transform();
        elbow = &rt.CreateGameObject("Elbow", shoulder)->transform();
        elbow->setLocalPosition({0.3f, 0, 0});
        hand = &rt.CreateGameObject("Hand", elbow)->transform();
        hand->setLocalPosition({0.3f, 0, 0});
    }
};

TEST_F(ArmFixture, ReachesAGoalInReachWithTheElbowTowardsTheHint) {
    struct Case {
        Vector3 target, hint;
    };
    // Every target is nearer than the full reach of 0.6. The last one lies on the straight arm's
    // own line, so the start pose suggests no direction to bend in and the hint has to supply it.
    const Case cases[] = {{{0.3f, 0.2f, 0.1f}, {0.2f, -1, 0}},
                          {{0.1f, 0.0f, 0.4f}, {0, 1, 0}},
                          {{-0.2f, 0.3f, 0.1f}, {0, 0, -1}},
                          {{0.45f, 0, 0}, {0, 0, 1}}};
    for (const Case& c : cases) {
        // The solver leaves its rotations on the bones, so each case starts again from the
        // straight arm.
        shoulder->setRotation(Quaternion::identity());
        elbow->setLocalRotation(Quaternion::identity());
        TwoBoneIKGoal g;
        g.position = c.target;
        g.positionWeight = 1;
        g.hint = c.hint;
        g.hintWeight = 1;
        ASSERT_TRUE(SolveTwoBoneIK(*shoulder, *elbow, *hand, g));
        EXPECT_NEAR((hand->position() - c.target).magnitude(), 0.0f, 2e-3f)
            << c.target.x << "," << c.target.z;
        // Bones keep their lengths, and the elbow sits on the hint's side of the reach.
        EXPECT_NEAR((elbow->position() - shoulder->position()).magnitude(), 0.3f, 1e-4f);
        // The shoulder is at the origin, so the target is also the direction of reach. Removing
        // the part along it leaves the sideways offsets of elbow and hint; a positive dot product
        // puts them on the same side.
        const Vector3 reach = c.target.normalized();
        const Vector3 side = Vector3::ProjectOnPlane(elbow->position(), reach);
        EXPECT_GT(Vector3::Dot(side, Vector3::ProjectOnPlane(c.hint, reach)), 0.0f);
    }
}

TEST_F(ArmFixture, OutOfReachStretchesTowardsTheGoalAndWeightsBlend) {
    TwoBoneIKGoal g;
    g.position = {0, 2, 0};
    g.positionWeight = 1;
    g.rotation = Quaternion::Euler(0, 90, 0);
    g.rotationWeight = 1;
    ASSERT_TRUE(SolveTwoBoneIK(*shoulder, *elbow, *hand, g));
    // The goal is 2 away and the arm 0.6 long, so the hand ends straight above the shoulder at y =
    // 0.6.
    EXPECT_NEAR(hand->position().y, 0.6f, 2e-3f);
    EXPECT_NEAR(Quaternion::Angle(hand->rotation(), g.rotation), 0.0f, 0.1f);

    // With the arm back along x and both weights 0, the hand has to stay at x = 0.6 although the
    // goal is still set.
    shoulder->setRotation(Quaternion::identity());
    elbow->setLocalRotation(Quaternion::identity());
    hand->setLocalRotation(Quaternion::identity());
    g.positionWeight = 0;
    g.rotationWeight = 0;
    SolveTwoBoneIK(*shoulder, *elbow, *hand, g);
    EXPECT_NEAR(hand->position().x, 0.6f, 1e-5f);  // weight 0 leaves the pose alone

    hand->setLocalPosition({0, 0, 0});  // a zero-length forearm cannot be solved
    g.positionWeight = 1;
    EXPECT_FALSE(SolveTwoBoneIK(*shoulder, *elbow, *hand, g));
}

struct Reacher : Component, AnimatorIKHandler {
    RV_COMPONENT(Reacher)
    int calls = 0;
    void OnAnimatorIK(Animator& a) override {
        ++calls;
        a.SetIKPosition(AvatarIKGoal::RightHand, {0.2f, 0.3f, 0});
        a.SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
    }
};
RV_DESCRIBE(Reacher) {
    RV_BASE(Component);
}

TEST_F(ArmFixture, AnimatorRunsTheHandlersThenSolvesTheLimb) {
    GameObject* body = rt.CreateGameObject("Body");
    shoulder->SetParent(&body->transform());
    auto* a = body->AddComponent<Animator>();
    auto* r = body->AddComponent<Reacher>();
    a->rightHand = {shoulder, elbow, hand};
    // One frame has to call the handler and then solve: in the other order the hand would not yet
    // have a goal to reach.
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(r->calls, 1);
    EXPECT_NEAR((hand->position() - Vector3{0.2f, 0.3f, 0}).magnitude(), 0.0f, 2e-3f);
    a->leftHand = {};
    a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
    rt.frame(1.0f / 60.0f);
    EXPECT_TRUE(rt.log().contains("Animator has a goal for 'leftHand' but that limb's bones are not all set.",
                                  Log::Level::Warning));
}

}  // namespace

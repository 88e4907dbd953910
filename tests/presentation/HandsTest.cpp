// The driver's hands on the steering wheel: grip poses at the angles that matter, which hand is open over
// a full turn of the wheel, the live wheel angle as the source, and the arms reaching the grips through IK.
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "engine/anim/Animator.h"
#include "game/presentation/System_Mao.h"

using namespace engine;
using game::RodoVehicleController;
using game::System_Mao;

namespace {

struct HandsFixture : ::testing::Test, presentation_test::Fixture {
    RodoVehicleController* v = nullptr;
    System_Mao* mao = nullptr;
    Animator* anim = nullptr;
    GameObject* wheel = nullptr;
    Transform* rightHandBone = nullptr;

    GameObject* at(const std::string& name, Transform* parent, Vector3 local, Vector3 euler = {}) {
        GameObject* o = rt.CreateGameObject(name, parent);
        o->transform().setLocalPosition(local);
        o->transform().setLocalEulerAngles(euler);
        return o;
    }

    void build() {
        v = vehicle([&](RodoVehicleController& c) {
            wheel = at("SteeringWheel", &c.transform(), {-0.4f, 1.3f, 1.0f}, {-20, 0, 0});
            c._steeringWheel.steeringWheelObject = wheel;
            c._steeringWheel.numberOfTurns = 1.0f;
            GameObject* driver = at("Driver", &c.transform(), {-0.4f, 0.9f, 0.65f});
            driver->SetActive(false);
            // Two arms: shoulder, elbow, hand.
            Transform* arms[2][3];
            for (int side = 0; side < 2; ++side) {
                const float s = side == 0 ? -1.0f : 1.0f;
                GameObject* sh = at(side == 0 ? "LeftShoulder" : "RightShoulder", &driver->transform(),
                                    {0.2f * s, 0.5f, 0});
                GameObject* el = at("Elbow", &sh->transform(), {0.05f * s, -0.28f, 0.1f});
                GameObject* ha = at("Hand", &el->transform(), {0, 0, 0.28f});
                at("Fingers", &ha->transform(), {0, 0, 0.05f});
                arms[side][0] = &sh->transform();
                arms[side][1] = &el->transform();
                arms[side][2] = &ha->transform();
            }
            rightHandBone = arms[1][2];
            // Grips around the rim (radius 0.19): 1 at the sides, 2 and 3 further round, 4 and 5 the other
            // way.
            auto grip = [&](const std::string& n, float clock) {
                const float a = clock * Mathf::Deg2Rad;
                return at(n, &wheel->transform(), {0.19f * std::sin(a), 0.19f * std::cos(a), 0},
                          {0, 0, -clock});
            };
            anim = driver->AddComponent<Animator>();
            anim->parameters = {{"rightOpen", false}, {"leftOpen", false}};
            anim->leftHand = {arms[0][0], arms[0][1], arms[0][2]};
            anim->rightHand = {arms[1][0], arms[1][1], arms[1][2]};
            mao = driver->AddComponent<System_Mao>();
            mao->rightIkTarget = grip("R1", 90);
            mao->rightIkTarget2 = grip("R2", 135);
            mao->rightIkTarget3 = grip("R3", 180);
            mao->rightIkTarget4 = grip("R4", 45);
            mao->rightIkTarget5 = grip("R5", 0);
            mao->leftIkTarget = grip("L1", -90);
            mao->leftIkTarget2 = grip("L2", -135);
            mao->leftIkTarget3 = grip("L3", -180);
            mao->leftIkTarget4 = grip("L4", -45);
            mao->leftIkTarget5 = grip("L5", 0);
            mao->hintLeft = at("HintLeft", &driver->transform(), {-0.5f, 0.1f, 0.1f});
            mao->hintRight = at("HintRight", &driver->transform(), {0.5f, 0.1f, 0.1f});
            driver->SetActive(true);
        });
        v->GetComponent<Rigidbody>()->isKinematic = true;
    }
    Transform& g(GameObject* o) { return o->transform(); }
};

// ---- driver hands on the steering wheel
// --------------------------------------------------------------

TEST_F(HandsFixture, GripPosesAtTheAnglesThatMatter) {
    build();
    const Vector3 rest1 = mao->rightHandDefaultPos;
    const Quaternion restRot = mao->rightHandDefaulRot;

    mao->UpdateHands(0);
    EXPECT_EQ(g(mao->rightIkTarget).localPosition(), rest1);
    EXPECT_NEAR(Quaternion::Angle(g(mao->rightIkTarget).localRotation(), restRot), 0.0f, 1e-3f);
    EXPECT_EQ(g(mao->leftIkTarget).localPosition(), mao->leftHandDefaultPos);
    EXPECT_FALSE(anim->GetBool("rightOpen"));
    EXPECT_FALSE(anim->GetBool("leftOpen"));

    mao->UpdateHands(75);  // half way from the rest grip to grip 2
    const Vector3 restWorld = g(wheel).TransformPoint(rest1);
    const Vector3 half = Vector3::Lerp(restWorld, g(mao->rightIkTarget2).position(), 0.5f);
    EXPECT_LT(Vector3::Distance(g(mao->rightIkTarget).position(), half), 1e-4f);
    EXPECT_TRUE(anim->GetBool("rightOpen"));

    mao->UpdateHands(120);  // holds a pose derived from grip 3
    const Quaternion want = g(mao->rightIkTarget3).localRotation() * Quaternion::Euler(-60, 0, 30);
    EXPECT_NEAR(Quaternion::Angle(g(mao->rightIkTarget).localRotation(), want), 0.0f, 1e-2f);
    EXPECT_LT(Vector3::Distance(g(mao->rightIkTarget).localPosition(),
                                g(mao->rightIkTarget3).localPosition() + Vector3{0, 0, 0.078f}),
              1e-5f);
    EXPECT_FALSE(anim->GetBool("rightOpen"));
    EXPECT_TRUE(anim->GetBool("leftOpen"));  // the left hand goes over towards its grip 4

    // Beyond the end stops the wheel behaves as at them (grip 5 is re-posed after it is used, so each
    // pose is taken once the grips have settled).
    for (float beyond : {400.0f, -1000.0f}) {
        mao->UpdateHands(beyond);
        mao->UpdateHands(beyond);
        const Vector3 left = g(mao->leftIkTarget).position(), right = g(mao->rightIkTarget).position();
        mao->UpdateHands(beyond > 0 ? 340.0f : -340.0f);
        EXPECT_FLOAT_EQ(mao->steerangle, beyond > 0 ? 340.0f : -340.0f);
        EXPECT_LT(Vector3::Distance(g(mao->leftIkTarget).position(), left), 1e-5f);
        EXPECT_LT(Vector3::Distance(g(mao->rightIkTarget).position(), right), 1e-5f);
    }
}

TEST_F(HandsFixture, GripChangesOverAFullTurnOfTheWheel) {
    build();
    // Which hand is open, sweeping from full left to full right.
    for (int a = -340; a <= 340; a += 5) {
        const float A = static_cast<float>(a);
        mao->UpdateHands(A);
        SCOPED_TRACE(a);
        const bool rightOpen = (A > 60 && A <= 110) || (A >= -190 && A < -110);
        const bool leftOpen = (A < -60 && A >= -110) || (A <= 190 && A > 110);
        EXPECT_EQ(anim->GetBool("rightOpen"), rightOpen);
        EXPECT_EQ(anim->GetBool("leftOpen"), leftOpen);
        // The right hand turns back on its rest grip from -40 degrees on, by at most 60.
        const float expectedTurn = A > 200 ? std::clamp(A - 260, -60.0f, 0.0f)
                                           : std::clamp((A < -190 ? -280 : -40) - A, 0.0f, 60.0f);
        EXPECT_FLOAT_EQ(mao->rightHandAngle, expectedTurn);
    }
    // Grip 5 itself is re-posed once the wheel is turned far left.
    mao->UpdateHands(-300);  // turned back on it by 20 degrees
    EXPECT_LT(Vector3::Distance(g(mao->rightIkTarget5).localPosition(),
                                mao->rightHandDefaultPos5 - Vector3{0, 0, 0.0016f * 20}),
              1e-5f);
}

TEST_F(HandsFixture, HandsFollowTheLiveSteeringWheelAndTheArmsReachTheGrips) {
    build();
    v->EnterInVehicle(true);
    v->angleVolantIntern = 75.0f / 360.0f;  // one turn lock to lock in the test vehicle
    v->_vehicleState = RodoVehicleController::ControlState::isNull;  // keep the steering where it is set
    rt.frame(kDt);
    EXPECT_NEAR(mao->steerangle, 75.0f, 1e-3f);
    EXPECT_TRUE(anim->GetBool("rightOpen"));
    // The IK pass ran after the frame hooks: the right hand sits on the moved grip.
    EXPECT_LT(Vector3::Distance(rightHandBone->position(), g(mao->rightIkTarget).position()), 3e-3f);
    EXPECT_NEAR(Quaternion::Angle(rightHandBone->rotation(), g(mao->rightIkTarget).rotation()), 0.0f, 0.5f);
}

TEST_F(HandsFixture, MissingGripsAreNamedAndSwitchTheHandsOff) {
    GameObject* d = rt.CreateGameObject("LoneDriver");
    d->SetActive(false);
    auto* m = d->AddComponent<System_Mao>();
    m->leftIkTarget = rt.CreateGameObject("L1", &d->transform());
    d->SetActive(true);
    EXPECT_FALSE(m->enabled());
    EXPECT_TRUE(rt.log().contains("LoneDriver: System_Mao needs 'leftIkTarget2'", Log::Level::Error));
    rt.frame(kDt);
}

}  // namespace

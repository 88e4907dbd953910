/*
 * Steps small physics worlds and checks that ConfigurableJoint holds, limits, breaks and releases
 * the bodies it links. The first two tests share a rig, a tractor and trailer coupled at one
 * point, and measure the gap at that point as the tractor drives; the others use one or two bodies
 * in a world without ground. Where a test changes joint settings, it does so before connecting the
 * body or marking the joint dirty, then steps the world and reads the positions back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"
#include "engine/physics/sim/ConfigurableJoint.h"

using namespace physics_test;

namespace {

// The coupling the game builds: stiff linear drives on x and z, y locked, rotation free.
void coupleLikeTheGame(ConfigurableJoint& j, Body& trailer, const Vector3& fifthWheel) {
    JointSettings& s = j.settings();
    s.anchor = fifthWheel;
    s.connectedAnchor = {0, 0, 0};
    // With automatic configuration off, the zero anchor above stands, so the trailer's own origin
    // is what the joint holds to the fifth wheel.
    s.autoConfigureConnectedAnchor = false;
    JointDrive drive{100000, 0, 100000};
    s.xDrive = s.yDrive = s.zDrive = drive;
    s.enableCollision = true;
    s.connectedMassScale = 5;
    s.xMotion = ConfigurableJointMotion::Free;
    s.yMotion = ConfigurableJointMotion::Locked;
    s.zMotion = ConfigurableJointMotion::Free;
    s.angularXMotion = s.angularYMotion = s.angularZMotion = ConfigurableJointMotion::Free;
    j.setConnectedBody(&trailer);
}

// Members are destroyed in reverse order, so the joint goes before the trailer and tractor it
// links, and the world goes last. Keep that order when adding members.
struct Rig {
    PhysicsWorld world;
    std::unique_ptr<Collider> ground = groundBox(world, 400);
    Vehicle tractor;
    Body trailer{world};
    Collider trailerBox{world};
    std::vector<std::unique_ptr<WheelCollider>> trailerWheels;
    std::unique_ptr<ConfigurableJoint> joint;
    const Vector3 fifthWheel{0, 0.6f, -1.2f};

    Rig() {
        VehicleLayout layout;
        layout.mass = 8000;
        // 0.625 is the resting height, radius 0.5 plus half of the 0.25 suspension travel, so the
        // tractor starts close to where it settles.
        tractor = makeVehicle(world, {0, 0.625f, 0}, layout);
        // Four wheels share 8000 kg, about 2000 kg each against 500 kg in the default layout, so
        // stiffer springs replace the ones makeVehicle set.
        for (auto& w : tractor.wheels) w->settings().suspensionSpring = {150000, 12000, 0.5f};
        // Trailer: kingpin at its origin, one axle 7 m back carrying its centre of mass.
        trailerBox.setBox({2.4f, 1.0f, 8.0f}, {0, 0.8f, -3.5f});
        trailerBox.attachTo(&trailer);
        trailer.setMass(6000);
        trailer.setCenterOfMass({0, 0.3f, -7.0f});
        trailer.angularDrag = 0.05f;
        for (float x : {1.0f, -1.0f}) {
            auto w = std::make_unique<WheelCollider>(world);
            w->attachTo(&trailer);
            w->setLocalPose({x, -0.6f + 0.625f, -7.0f}, Quaternion::identity());
            w->settings().mass = 150;
            w->settings().radius = 0.5f;
            w->settings().suspensionDistance = 0.25f;
            w->settings().suspensionSpring = {150000, 12000, 0.5f};
            w->settings().wheelDampingRate = 0.75f;
            w->settings().forwardFriction = {1.0f, 1.5f, 1.5f, 1.0f, 1.5f};
            w->settings().sidewaysFriction = {0.2f, 1.0f, 0.5f, 0.75f, 0.8f};
            trailerWheels.push_back(std::move(w));
        }
        trailerWheels[0]->configureVehicleSubsteps(1000, 30, 30);
        // The offset can be added unrotated because the tractor still has identity rotation. The
        // trailer's origin lands at (0, 1.225, -1.2), so the joint starts with no gap to close.
        trailer.setPose(tractor.body->position() + fifthWheel, Quaternion::identity());
        joint = std::make_unique<ConfigurableJoint>(world, *tractor.body);
        coupleLikeTheGame(*joint, trailer, fifthWheel);
    }
    // Rotates the fifth wheel offset into world space before subtracting, so the gap is right
    // whatever way the tractor is heading.
    Vector3 kingpinGap() const {
        Vector3 a = tractor.body->position() + tractor.body->rotation() * fifthWheel;
        return trailer.position() - a;
    }
    // Heading in radians from -π to π: 0 along +z, positive towards +x. It wraps at ±π, so two
    // headings can't be compared by plain subtraction.
    float yaw(const Body& b) const {
        Vector3 f = b.rotation() * Vector3::forward();
        return std::atan2(f.x, f.z);
    }
};

TEST(ConfigurableJoint, TrailerFollowsATurningTractorWithoutJitter) {
    Rig rig;
    run(rig.world, 1.0f);
    rig.tractor.setMotor(2500);
    run(rig.world, 3.0f);
    rig.tractor.setMotor(1200);
    rig.tractor.setSteer(12);
    float prevRate = 0, prevGap = rig.kingpinGap().magnitude();
    float maxGap = 0, maxGapJump = 0, maxRateJump = 0;
    for (int i = 0; i < 400; ++i) {
        rig.world.step(kDt);
        float rate = rig.trailer.angularVelocity().y;
        float gap = rig.kingpinGap().magnitude();
        // The first step is left out because prevRate starts at 0 rather than at a measured rate,
        // which could show up as a false jump.
        if (i > 0) {
            maxRateJump = std::max(maxRateJump, std::fabs(rate - prevRate));
            maxGapJump = std::max(maxGapJump, std::fabs(gap - prevGap));
        }
        maxGap = std::max(maxGap, gap);
        prevRate = rate;
        prevGap = gap;
    }
    // It turned: both headings changed a lot, the trailer lagging behind the tractor.
    float tractorYaw = rig.yaw(*rig.tractor.body), trailerYaw = rig.yaw(rig.trailer);
    EXPECT_GT(std::fabs(tractorYaw), 0.5f);
    EXPECT_GT(std::fabs(trailerYaw), 0.3f);
    // DeltaAngle works in degrees and takes the short way round, so headings of 170 and -170 count
    // as 20 apart, not 340.
    EXPECT_LT(std::fabs(Mathf::DeltaAngle(tractorYaw * Mathf::Rad2Deg, trailerYaw * Mathf::Rad2Deg)), 60.0f);
    // Coupled the whole way and smooth: the kingpin stays within centimetres of the fifth wheel and
    // neither it nor the trailer's yaw rate jumps from one step to the next (under 2°/s).
    EXPECT_LT(maxGap, 0.15f);
    EXPECT_LT(maxGapJump, 0.01f);
    EXPECT_LT(maxRateJump, 0.035f);
    // Height is the locked axis, so it gets a tighter bound than the whole gap, where the x and z
    // drives may stretch a little.
    EXPECT_NEAR(rig.kingpinGap().y, 0.0f, 0.02f);
}

TEST(ConfigurableJoint, DestroyingTheJointReleasesTheTrailer) {
    Rig rig;
    run(rig.world, 1.0f);
    // The first test keeps this gap under 0.15 m while coupled, so more than 3 m after driving off
    // shows that the trailer was left behind.
    rig.joint.reset();
    rig.tractor.setMotor(2500);
    run(rig.world, 3.0f);
    EXPECT_GT(rig.kingpinGap().magnitude(), 3.0f);
}

TEST(ConfigurableJoint, LockedAxesHoldAndLimitsStop) {
    PhysicsWorld world;
    Body a(world), b(world);
    Collider ca(world), cb(world);
    ca.attachTo(&a);
    cb.attachTo(&b);
    a.setIsKinematic(true);
    b.setPose({0, -2, 0}, Quaternion::identity());
    ConfigurableJoint j(world, a);
    // The anchor sits exactly where b starts, so b can drop by the limit alone: from -2 to -2.5.
    j.settings().anchor = {0, -2, 0};
    j.settings().xMotion = ConfigurableJointMotion::Locked;
    j.settings().zMotion = ConfigurableJointMotion::Locked;
    j.settings().yMotion = ConfigurableJointMotion::Limited;
    j.settings().linearLimit.limit = 0.5f;
    j.setConnectedBody(&b);
    run(world, 2.0f);
    // Hangs from the kinematic body, stopped by the 0.5 m limit.
    EXPECT_NEAR(b.position().y, -2.5f, 0.03f);
    EXPECT_NEAR(b.position().x, 0.0f, 1e-3f);
    // Pushes along the locked x axis; the bound below is looser than the one at rest to leave room
    // for the solver's correction.
    b.addForce({200, 0, 0}, ForceMode::Impulse);
    run(world, 0.5f);
    EXPECT_NEAR(b.position().x, 0.0f, 0.02f);
}

TEST(ConfigurableJoint, BreaksWhenTheForceExceedsTheBreakForce) {
    PhysicsWorld world;
    Body a(world), b(world);
    Collider ca(world), cb(world);
    ca.attachTo(&a);
    cb.attachTo(&b);
    a.setIsKinematic(true);
    b.setMass(10);
    b.setPose({0, -2, 0}, Quaternion::identity());
    ConfigurableJoint j(world, a);
    j.settings().anchor = {0, -2, 0};
    j.settings().xMotion = j.settings().yMotion = j.settings().zMotion = ConfigurableJointMotion::Locked;
    j.settings().breakForce = 500;  // holds 10 kg (98 N)
    j.setConnectedBody(&b);
    run(world, 0.5f);
    EXPECT_FALSE(j.broken());
    b.setMass(100);  // 981 N
    run(world, 0.5f);
    EXPECT_TRUE(j.broken());
    auto brokenList = world.drainBrokenJoints();
    ASSERT_EQ(brokenList.size(), 1u);
    EXPECT_EQ(brokenList[0], &j);
    // Once released, b falls freely: half a second gives about 1.2 m, well past the 0.5 m asked
    // for here.
    EXPECT_LT(b.position().y, -2.5f);
}

TEST(ConfigurableJoint, NoConnectedBodyHoldsTheAnchorToTheWorld) {
    PhysicsWorld world;
    Body a(world);
    Collider ca(world);
    ca.attachTo(&a);
    ConfigurableJoint j(world, a);
    j.settings().yMotion = ConfigurableJointMotion::Locked;
    j.settings().connectedAnchor = {0, 0, 0};
    // No body is connected here, so the changed settings are announced by hand. Unheld, the body
    // would fall about 4.9 m in the second that follows.
    j.markDirty();
    run(world, 1.0f);
    EXPECT_NEAR(a.position().y, 0.0f, 0.01f);
}

TEST(ConfigurableJoint, SurvivesItsBodiesGoingAway) {
    PhysicsWorld world;
    auto a = std::make_unique<Body>(world);
    auto b = std::make_unique<Body>(world);
    ConfigurableJoint j(world, *a);
    j.setConnectedBody(b.get());
    world.step(kDt);
    // Bodies are destroyed while the joint is alive, one at a time with a step after each, so the
    // world also has to step a joint that has lost one end or both.
    b.reset();
    world.step(kDt);
    EXPECT_EQ(j.connectedBody(), nullptr);
    a.reset();
    world.step(kDt);
    EXPECT_EQ(j.body(), nullptr);
}

}  // namespace

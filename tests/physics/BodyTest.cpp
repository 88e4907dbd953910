/*
 * Drives 3D bodies and colliders through a small world and compares the motion with values worked
 * out by hand. The usual path is to build a world, attach colliders to a body, set its state,
 * advance by single steps of kDt or by run() for a number of seconds, then read the pose and
 * velocity back. The cases cover resting, drag, forces, frozen axes, mass centre, sleep, render
 * poses, fast and kinematic motion, layers, refused shapes and destruction order. Worlds are local
 * to a case, or to a loop pass, so no motion carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PhysicsTestScene.h"

using namespace physics_test;

namespace {

// A named way to make a ground collider. It is a factory and not a finished collider because a
// collider is built for one particular world, which exists only once the test body runs.
struct Ground {
    const char* name;
    std::function<std::unique_ptr<Collider>(PhysicsWorld&)> make;
};

class RestingOn : public ::testing::TestWithParam<Ground> {};

TEST_P(RestingOn, BoxSettlesOnTheSurfaceAndStaysStill) {
    PhysicsWorld world;
    auto ground = GetParam().make(world);
    Body body(world);
    Collider box(world);
    box.setBox({1, 1, 1});
    box.attachTo(&body);
    body.setMass(50);
    body.setPose({3.3f, 1.0f, -2.7f}, Quaternion::identity());
    // The first run lets the box drop and come to rest with its centre half its height above y =
    // 0. The second run then measures creep and leftover speed from that settled pose, not from
    // the start pose.
    run(world, 3.0f);
    Vector3 settled = body.position();
    EXPECT_NEAR(settled.y, 0.5f, 0.03f) << GetParam().name;
    run(world, 2.0f);
    EXPECT_LT((body.position() - settled).magnitude(), 0.002f) << GetParam().name;
    EXPECT_LT(body.velocity().magnitude(), 0.01f) << GetParam().name;
    EXPECT_NEAR(body.position().x, 3.3f, 0.03f);
}

// The last argument turns each ground's name into the test's suffix, so names must be unique and
// hold only letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Grounds, RestingOn,
                         ::testing::Values(Ground{"box", [](PhysicsWorld& w) { return groundBox(w); }},
                                           Ground{"mesh", [](PhysicsWorld& w) { return groundMesh(w); }},
                                           Ground{"terrain",
                                                  [](PhysicsWorld& w) -> std::unique_ptr<Collider> {
                                                      return groundTerrain(w);
                                                  }}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Body, LinearAndAngularDragScaleVelocityOncePerStep) {
    PhysicsWorld world;
    Body body(world);
    body.setUseGravity(false);
    body.drag = 5.0f;
    body.angularDrag = 10.0f;
    // Keeps the speed cap far above the 4 rad/s used here, so that only drag changes the spin.
    // With kDt = 0.02 the expected values are 10 · 0.9 = 9 m/s and 4 · 0.8 = 3.2 rad/s.
    body.maxAngularVelocity = 100.0f;
    body.setVelocity({10, 0, 0});
    body.setAngularVelocity({0, 4, 0});
    world.step(kDt);
    EXPECT_NEAR(body.velocity().x, 10 * (1 - 5 * kDt), 1e-4f);
    EXPECT_NEAR(body.angularVelocity().y, 4 * (1 - 10 * kDt), 1e-4f);
    // d·dt above 1 stops the body instead of reversing it.
    body.drag = 80.0f;
    // Here d·dt is 80 · 0.02 = 1.6. Without the clamp at zero, 9 m/s would become 9 · (1 - 1.6) =
    // -5.4 m/s.
    world.step(kDt);
    EXPECT_EQ(body.velocity().x, 0.0f);
}

TEST(Body, AngularSpeedIsCappedAtTheMaximum) {
    PhysicsWorld world;
    Body body(world);
    body.setUseGravity(false);
    // Drag would pull the result below the cap, so it is off and the speed must land on 14 itself.
    body.angularDrag = 0;
    body.maxAngularVelocity = 14.0f;
    body.addTorque({0, 1e6f, 0}, ForceMode::VelocityChange);
    world.step(kDt);
    EXPECT_NEAR(body.angularVelocity().magnitude(), 14.0f, 1e-3f);
}

TEST(Body, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one step with 10 N (or m/s², N·s, m/s) on 2 kg
    };
    // Only Force and Acceleration are scaled by the step time, and only Force and Impulse are
    // divided by the mass. With kDt = 0.02 the four results are 0.1, 0.2, 5 and 10 m/s.
    for (Case c : {Case{ForceMode::Force, 10.0f / 2 * kDt}, Case{ForceMode::Acceleration, 10.0f * kDt},
                   Case{ForceMode::Impulse, 10.0f / 2}, Case{ForceMode::VelocityChange, 10.0f}}) {
        PhysicsWorld world;
        Body body(world);
        body.setUseGravity(false);
        body.setMass(2);
        body.addForce({10, 0, 0}, c.mode);
        world.step(kDt);
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST(Body, ForceAtAPointOffTheCentreAlsoTurnsTheBody) {
    PhysicsWorld world;
    Body body(world);
    Collider box(world);
    box.attachTo(&body);
    body.setUseGravity(false);
    // The torque is arm × force: (1, 0, 0) × (0, 0, 100) = (0, -100, 0), hence the negative y spin
    // expected below.
    body.addForceAtPosition({0, 0, 100}, {1, 0, 0});
    world.step(kDt);
    EXPECT_GT(body.velocity().z, 0.0f);
    EXPECT_LT(body.angularVelocity().y, 0.0f);  // pushing the right side forward yaws left
}

TEST(Body, FreezeFlagsLockTheirAxes) {
    PhysicsWorld world;
    Body body(world);
    Collider box(world);
    box.attachTo(&body);
    body.setConstraints(FreezePositionY | FreezeRotation);
    // The push along x acts 1 m above the centre, so it would also tip the body about z, while
    // gravity pulls on the locked y axis. Only the free x motion may come through.
    body.addForceAtPosition({50, 0, 0}, {0, 1, 0}, ForceMode::Impulse);
    run(world, 0.5f);
    EXPECT_NEAR(body.position().y, 0.0f, 1e-5f);
    EXPECT_GT(body.position().x, 0.1f);
    EXPECT_NEAR(body.angularVelocity().magnitude(), 0.0f, 1e-5f);
}

TEST(Body, PoseIsTheObjectsWhateverTheCentreOfMass) {
    PhysicsWorld world;
    Body body(world);
    body.setPose({1, 2, 3}, Quaternion::Euler(0, 90, 0));
    // The centre is given in the body's own space. The 90° yaw turns local +z into world +x, so it
    // lands 1 m along x from the position, at (2, 2, 3), while the position itself must not shift.
    body.setCenterOfMass({0, 0, 1});
    EXPECT_NEAR((body.position() - Vector3(1, 2, 3)).magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR((body.worldCenterOfMass() - Vector3(2, 2, 3)).magnitude(), 0.0f, 1e-5f);
}

TEST(Body, CentreOfMassFollowsTheCollidersUntilSet) {
    PhysicsWorld world;
    Body body(world);
    Collider a(world), b(world);
    a.setBox({1, 1, 1}, {0, 0, 2});
    b.setBox({1, 1, 1}, {0, 0, -2});
    // The scale also stretches the box's offset, so its centre moves from z = -2 to z = -6.
    // Weighted by volume this gives (2 · 1 - 6 · 3) / 4 = -4.
    b.setScale({1, 1, 3});  // three times the volume pulls the centre back
    a.attachTo(&body);
    b.attachTo(&body);
    EXPECT_NEAR(body.centerOfMass().z, (2.0f * 1 - 6.0f * 3) / 4, 1e-4f);
    // An explicit centre replaces the one computed from the colliders.
    body.setCenterOfMass({0, -1, 0});
    EXPECT_EQ(body.centerOfMass(), Vector3(0, -1, 0));
}

TEST(Body, RestingBodyFallsAsleepAndAForceWakesIt) {
    PhysicsWorld world;
    auto ground = groundBox(world);
    Body body(world);
    Collider box(world);
    box.attachTo(&body);
    body.setPose({0, 0.6f, 0}, Quaternion::identity());
    run(world, 4.0f);
    EXPECT_TRUE(body.isSleeping());
    body.addForce({0, 0, 10}, ForceMode::VelocityChange);
    // The force wakes the body at the call itself. The speed it gives is read only after the next
    // step.
    EXPECT_FALSE(body.isSleeping());
    world.step(kDt);
    EXPECT_GT(body.velocity().z, 1.0f);
}

TEST(Body, ASleepingBodyKeepsItsShapeWhileItsCollidersStayAndWakesWhenOneMoves) {
    PhysicsWorld world;
    auto ground = groundBox(world);
    Body body(world);
    Collider box(world);
    box.attachTo(&body);
    box.setLocalPose({0, 0, 0}, Quaternion::identity());
    body.setPose({0, 0.6f, 0}, Quaternion::identity());
    run(world, 4.0f);
    ASSERT_TRUE(body.isSleeping());
    const Vector3 rest = body.position();
    // Set where it is, every step (as the components do): it sleeps on, unmoved.
    for (int i = 0; i < 50; ++i) {
        box.setLocalPose({0, 0, 0}, Quaternion::identity());
        world.step(kDt);
    }
    EXPECT_TRUE(body.isSleeping());
    EXPECT_EQ(body.position(), rest);
    // Lowered into the ground: it wakes and is pushed back out.
    box.setLocalPose({0, -0.3f, 0}, Quaternion::identity());
    // Moving the collider to a different local pose wakes the body straight away, before a step
    // has run.
    EXPECT_FALSE(body.isSleeping());
    run(world, 2.0f);
    // The collider now hangs 0.3 m below the body's origin, so the origin has to come to rest 0.3
    // m higher for the box to sit on the same surface.
    EXPECT_NEAR(body.position().y, rest.y + 0.3f, 0.02f);
}

TEST(Body, InterpolatedPoseLiesBetweenTheLastTwoSteps) {
    PhysicsWorld world;
    Body body(world);
    body.setUseGravity(false);
    body.interpolation = RigidbodyInterpolation::Interpolate;
    body.setVelocity({5, 0, 0});
    world.step(kDt);
    world.step(kDt);
    Vector3 p;
    Quaternion q;
    // The two steps ended at x = 0.1 and x = 0.2. Halfway between them is 0.15; extrapolating runs
    // half a step past the last one, to 0.25. The mode is read at the call, so switching it needs
    // no new step.
    body.renderPose(0.5f, p, q);
    EXPECT_NEAR(p.x, 5 * kDt * 1.5f, 1e-4f);
    body.interpolation = RigidbodyInterpolation::Extrapolate;
    body.renderPose(0.5f, p, q);
    EXPECT_NEAR(p.x, 5 * kDt * 2.5f, 1e-4f);
}

TEST(Body, DepenetrationSpeedIsCapped) {
    // A box teleported half into the ground is pushed out no faster than its cap.
    for (float cap : {1.0f, 1e32f}) {
        PhysicsWorld world;
        auto ground = groundBox(world);
        Body body(world);
        Collider box(world);
        box.setBox({2, 2, 2});
        box.attachTo(&body);
        body.setUseGravity(false);
        body.maxDepenetrationVelocity = cap;
        // The box is 2 m high, so with its centre at 0.2 its underside starts 0.8 m below the
        // surface. Gravity is off and cannot eat into the rise.
        body.setPose({0, 0.2f, 0}, Quaternion::identity());
        world.step(kDt);
        world.step(kDt);
        float rise = body.position().y - 0.2f;
        // At a cap of 1 m/s two steps may lift the box 0.04 m, or 0.044 with the 10% slack. The
        // huge cap must exceed that same bound, which shows that the cap was what held the first
        // box back.
        if (cap < 10) {
            EXPECT_LE(rise, cap * 2 * kDt * 1.1f);
        } else {
            EXPECT_GT(rise, 1.0f * 2 * kDt * 1.1f);
        }
    }
}

TEST(Body, ContinuousCollisionStopsAFastSmallBody) {
    PhysicsWorld world;
    Collider wall(world);
    wall.setBox({10, 10, 0.1f});
    Body body(world);
    Collider ball(world);
    ball.setSphere(0.1f);
    ball.attachTo(&body);
    body.setUseGravity(false);
    body.setCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    body.setPose({0, 0, -2}, Quaternion::identity());
    // At 300 m/s the ball covers 6 m in one step, from z = -2 to z = 4. Tested only at the ends of
    // steps, it would never touch the 0.1 m wall.
    body.setVelocity({0, 0, 300});
    run(world, 0.1f);
    EXPECT_LT(body.position().z, 0.0f);
}

TEST(Body, ContinuousCollisionNeverFreezesACarDrivingOnTheGround) {
    // A car whose centre of mass sits at ground level, rolling at 100 km/h: its sweep starts touching the
    // ground it drives on, which must not hold it back. Ahead, a wall still stops it.
    PhysicsWorld world;
    auto ground = groundBox(world, 1000.0f);
    Collider wall(world);
    wall.setBox({40, 10, 0.1f});
    wall.setWorldPose({0, 5, 120}, Quaternion::identity());
    VehicleLayout layout;
    layout.com = {0, -0.62f, 0};  // the wheels' tops are 0.625 m above the ground at rest
    Vehicle car = makeVehicle(world, {0, 0.625f, 0}, layout);
    car.body->setCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    run(world, 1.0f);
    const float speed = 100.0f / 3.6f;
    car.body->setVelocity({0, 0, speed});
    // Dividing by 0.5 gives the spin of a 0.5 m wheel rolling at this speed, about 55.6 rad/s, so
    // the wheels do not start out locked and brake the car.
    for (auto& w : car.wheels) w->setAngularVelocity(speed / 0.5f);
    float z = car.body->position().z;
    for (int i = 0; i < 150; ++i) {  // three seconds, 83 m
        const float v = car.body->velocity().z;
        world.step(kDt);
        const float moved = car.body->position().z - z;
        z = car.body->position().z;
        // Each step's travel is compared with the speed before it, to within 5% of a full-speed
        // step: 0.028 m of 0.556 m. A single step held back by the sweep therefore fails, even if
        // the car catches up later.
        ASSERT_NEAR(moved, v * kDt, 0.05f * speed * kDt) << "step " << i;
    }
    EXPECT_GT(z, 80.0f);
    // Without the wall, three more seconds at this speed would take the car about 83 m further,
    // well past z = 120.
    run(world, 3.0f);
    EXPECT_LT(car.body->position().z, 120.0f) << "the wall stops it";
}

TEST(Body, KinematicDeckCarriesABoxRestingOnIt) {
    PhysicsWorld world;
    Body deck(world);
    Collider deckBox(world);
    deckBox.setBox({10, 1, 10});
    deckBox.attachTo(&deck);
    deck.setIsKinematic(true);
    Body crate(world);
    Collider crateBox(world);
    crateBox.attachTo(&crate);
    // The deck's top is at y = 0.5 and the crate is 1 m high, so it starts just touching the deck.
    crate.setPose({0, 1.0f, 0}, Quaternion::identity());
    run(world, 1.0f);
    Vector3 start = crate.position();
    Vector3 deckPos;
    for (int i = 0; i < 150; ++i) {
        float speed = std::min(2.0f, 2.0f * (i + 1) * kDt);  // 2 m/s², well inside the grip
        // The target is summed from the ramped speed, which grows by 0.04 m/s a step and reaches 2
        // m/s at the fiftieth. The deck takes its velocity from these moves, and friction passes
        // it on to the crate over about 5 m.
        deckPos += Vector3(speed * kDt, 0, 0);
        deck.movePosition(deckPos);
        world.step(kDt);
    }
    EXPECT_NEAR(deck.velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(crate.position().x - start.x, deckPos.x, 0.05f);
    // A jump far beyond any carried speed is a teleport: the deck gets no velocity from it.
    deck.movePosition({500, 0, 0});
    world.step(kDt);
    EXPECT_EQ(deck.velocity().x, 0.0f);
}

TEST(Layers, IgnoredLayerPairsPassThroughEachOther) {
    PhysicsWorld world;
    world.ignoreLayerCollision(8, 9);
    EXPECT_TRUE(world.getIgnoreLayerCollision(9, 8));
    auto ground = groundBox(world);
    ground->setLayer(9);
    Body body(world);
    Collider box(world);
    box.attachTo(&body);
    // The layer is set on the body, not on its box, and still decides what the box collides with.
    body.setLayer(8);
    body.setPose({0, 1, 0}, Quaternion::identity());
    run(world, 1.0f);
    EXPECT_LT(body.position().y, -1.0f);
    // Switching the pair back on applies to bodies already overlapping.
    world.ignoreLayerCollision(8, 9, false);
    body.setPose({0, 1, 0}, Quaternion::identity());
    // Clears the speed gained while falling through, so that the second drop starts from rest like
    // the first.
    body.setVelocity({});
    run(world, 1.0f);
    EXPECT_NEAR(body.position().y, 0.5f, 0.05f);
}

TEST(Collider, BadShapeDataIsRefusedWithAReason) {
    PhysicsWorld world;
    Collider c(world);
    // Two vertices allow only the indices 0 and 1, so index 2 is out of range and the message has
    // to name it. The next mesh fails differently: two indices do not make a triangle.
    Status s = c.setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.message.find("index 2"), std::string::npos) << s.message;
    EXPECT_FALSE(c.setMesh({{0, 0, 0}}, {0, 0}).ok);
    EXPECT_FALSE(c.setConvex({{0, 0, 0}}).ok);
    EXPECT_FALSE(c.setCapsule(0.5f, 2, 3).ok);
    EXPECT_EQ(c.shapeType(), ColliderShape::Box);  // unchanged
}

TEST(Lifetime, ObjectsMayOutliveTheirWorld) {
    auto world = std::make_unique<PhysicsWorld>();
    auto body = std::make_unique<Body>(*world);
    auto col = std::make_unique<Collider>(*world);
    auto wheel = std::make_unique<WheelCollider>(*world);
    col->attachTo(body.get());
    wheel->attachTo(body.get());
    // The world goes first, so the destructors below run without one. The colliders are then
    // destroyed before the body they were attached to; getting through without a crash is the
    // check.
    world.reset();
    col.reset();
    wheel.reset();
    body.reset();
    SUCCEED();
}

TEST(Lifetime, DestroyingABodyLeavesItsCollidersInPlace) {
    PhysicsWorld world;
    auto body = std::make_unique<Body>(world);
    Collider c(world);
    c.setLocalPose({0, 0, 2}, Quaternion::identity());
    c.attachTo(body.get());
    body->setPose({5, 0, 0}, Quaternion::identity());
    body.reset();
    EXPECT_EQ(c.attachedRigidbody(), nullptr);
    // The body's position plus the local offset, (5, 0, 0) + (0, 0, 2), is kept as the collider's
    // world pose once the body is gone.
    EXPECT_NEAR((c.worldPosition() - Vector3(5, 0, 2)).magnitude(), 0.0f, 1e-5f);
}

}  // namespace

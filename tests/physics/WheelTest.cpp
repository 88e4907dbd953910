#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "PhysicsTestScene.h"

using namespace physics_test;

namespace {

TEST(WheelFrictionCurve, RisesToTheExtremumFallsToTheAsymptoteThenStaysFlat) {
    const WheelFrictionCurve c = WheelFrictionCurve::DefaultForward();  // 0.4/1, 0.8/0.5
    struct Row {
        float slip, value;
    };
    const Row table[] = {{0, 0},       {0.1f, 0.4375f}, {0.2f, 0.75f}, {0.4f, 1.0f},  {0.6f, 0.75f},
                         {0.8f, 0.5f}, {1.5f, 0.5f},    {40, 0.5f},    {-0.2f, 0.75f}};
    for (const Row& r : table) EXPECT_NEAR(c.Evaluate(r.slip), r.value, 1e-5f) << "slip " << r.slip;
    float last = 0;
    for (float s = 0.01f; s <= 0.4f; s += 0.01f) {
        EXPECT_GT(c.Evaluate(s), last) << s;
        last = c.Evaluate(s);
    }
    for (float s = 0.41f; s <= 0.8f; s += 0.01f) {
        EXPECT_LT(c.Evaluate(s), last) << s;
        last = c.Evaluate(s);
    }
}

TEST(Wheels, SprungMassesSumToTheBodyAndCancelItsMoment) {
    PhysicsWorld world;
    auto ground = groundBox(world);
    VehicleLayout layout;
    layout.com = {0.2f, 0.1f, 0.7f};  // towards the right front
    Vehicle v = makeVehicle(world, {0, 0.625f, 0}, layout);
    world.step(kDt);
    float sum = 0, mx = 0, mz = 0;
    for (auto& w : v.wheels) {
        sum += w->sprungMass();
        mx += w->sprungMass() * (w->localPosition().x - layout.com.x);
        mz += w->sprungMass() * (w->localPosition().z - layout.com.z);
    }
    EXPECT_NEAR(sum, 2000.0f, 1e-2f);
    EXPECT_NEAR(mx, 0.0f, 1e-1f);
    EXPECT_NEAR(mz, 0.0f, 1e-1f);
    EXPECT_GT(v.wheels[0]->sprungMass(), v.wheels[3]->sprungMass());
    // Symmetric: four equal shares (the smallest set among the many that balance).
    Vehicle sym = makeVehicle(world, {10, 0.625f, 0});
    world.step(kDt);
    for (auto& w : sym.wheels) EXPECT_NEAR(w->sprungMass(), 500.0f, 1e-2f);
}

TEST(Wheels, FourWheelBodySettlesAtTheTargetCompressionAndStaysStill) {
    PhysicsWorld world;
    auto ground = groundMesh(world);
    Vehicle v = makeVehicle(world, {0, 0.75f, 0});  // dropped from full extension
    run(world, 6.0f);
    const float predicted = 0.5f * 0.25f;  // target × travel
    for (auto& w : v.wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_NEAR(w->compression(), predicted, 0.002f);
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_NEAR(hit.force, 500.0f * 9.81f, 30.0f);
        EXPECT_EQ(hit.collider, ground.get());
    }
    EXPECT_NEAR(v.body->position().y, 0.75f - predicted, 0.002f);
    Vector3 rest = v.body->position();
    run(world, 4.0f);
    EXPECT_LT((v.body->position() - rest).magnitude(), 1e-3f);
    EXPECT_LT(v.body->velocity().magnitude(), 1e-3f);
    for (auto& w : v.wheels) EXPECT_LT(std::fabs(w->rpm()), 0.05f);
}

TEST(Wheels, AHardLandingCannotSinkTheWheelsThroughTheGround) {
    // Dropped from 6 m the springs cannot stop the body within their travel; the fully compressed tyres
    // then stop it as solid parts would, and it settles back on all four wheels.
    PhysicsWorld world;
    auto ground = groundBox(world);
    Vehicle v = makeVehicle(world, {0, 6.0f, 0});
    float lowest = 6.0f;  // of the wheel tops, which sit at the body's local y = 0
    for (int i = 0; i < static_cast<int>(5.0f / kDt); ++i) {
        world.step(kDt);
        lowest = std::min(lowest, v.body->position().y);
    }
    EXPECT_GT(lowest, 0.4f) << "the tyres went at most 10 cm into the ground";
    for (auto& w : v.wheels) EXPECT_TRUE(w->isGrounded());
    EXPECT_NEAR(v.body->position().y, 0.75f - 0.5f * 0.25f, 0.01f);
}

TEST(Wheels, DrivingForwardSpinsTheWheelsAndMovesTheBody) {
    PhysicsWorld world;
    auto ground = groundBox(world);
    Vehicle v = makeVehicle(world, {0, 0.625f, 0});
    run(world, 1.0f);
    v.setMotor(800);
    run(world, 3.0f);
    EXPECT_GT(v.body->velocity().z, 3.0f);
    EXPECT_NEAR(std::fabs(v.body->velocity().x), 0.0f, 0.05f);
    // Rolling: ω·r matches the ground speed up to a small driving slip.
    float groundSpeed = v.body->velocity().z;
    for (auto& w : v.wheels) {
        EXPECT_NEAR(w->angularVelocity() * 0.5f, groundSpeed, 0.1f * groundSpeed);
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_GT(hit.forwardSlip, 0.0f);
        EXPECT_NEAR(hit.forwardDir.z, 1.0f, 1e-3f);
        EXPECT_NEAR(hit.sidewaysDir.x, 1.0f, 1e-3f);
    }
}

TEST(Wheels, SteeringRightTurnsTheBodyRight) {
    PhysicsWorld world;
    auto ground = groundBox(world);
    Vehicle v = makeVehicle(world, {0, 0.625f, 0});
    run(world, 0.5f);
    v.setMotor(600);
    run(world, 2.0f);
    v.setSteer(20);
    run(world, 2.0f);
    EXPECT_GT(v.body->angularVelocity().y, 0.1f);  // positive yaw turns z towards x
    EXPECT_GT(v.body->position().x, 0.5f);
}

// How fast a wheel's contact patch slides over the ground along `dir` (the body may still rock on
// its springs above it; the patch is what the tyre model governs).
float patchSpeed(const Vehicle& v, int wheel, const Vector3& dir) {
    WheelHit hit;
    if (!v.wheels[wheel]->getGroundHit(hit)) return 0.0f;
    return Vector3::Dot(v.body->getPointVelocity(hit.point), dir);
}

TEST(Wheels, LockedWheelsSlideToAStopWithoutChatter) {
    PhysicsWorld world;
    auto ground = groundBox(world);
    Vehicle v = makeVehicle(world, {0, 0.625f, 0});
    run(world, 1.0f);
    v.body->setVelocity({0, 0, 15});
    for (auto& w : v.wheels) w->setAngularVelocity(15 / 0.5f);
    v.setBrake(1e8f);  // the hand brake lock: far beyond what the tyre can turn back
    float z0 = v.body->position().z;
    float lastSpeed = 15;
    int stoppedAt = -1;
    for (int i = 0; i < 200; ++i) {
        world.step(kDt);
        for (auto& w : v.wheels) ASSERT_EQ(w->rpm(), 0.0f) << "step " << i;
        for (int k = 0; k < 4; ++k) {
            float speed = patchSpeed(v, k, Vector3::forward());
            // The springs' rebound after the stop acts within a step before friction answers it: a few
            // cm/s, never the reversal a chattering tyre gives.
            EXPECT_GT(speed, -0.05f) << "friction must not push the patch backwards, step " << i;
        }
        float speed = v.body->velocity().z;
        if (stoppedAt < 0) {
            EXPECT_LE(speed, lastSpeed + 0.02f) << "step " << i;
        }
        lastSpeed = speed;
        if (stoppedAt < 0 && speed < 0.01f) stoppedAt = i;
    }
    ASSERT_GT(stoppedAt, 0);
    EXPECT_NEAR(v.body->velocity().magnitude(), 0.0f, 0.01f);
    // A locked wheel slides at slip −1, the extremum (1.5 × stiffness 1.5): about v²/(2·2.25·g).
    float distance = v.body->position().z - z0;
    EXPECT_NEAR(distance, 15.0f * 15.0f / (2 * 2.25f * 9.81f), 1.0f);
    EXPECT_NEAR(stoppedAt * kDt, 15.0f / (2.25f * 9.81f), 0.15f);
}

TEST(Wheels, ASkiddingWheelReportsNegativeForwardSlip) {
    PhysicsWorld world;
    auto ground = groundBox(world);
    Vehicle v = makeVehicle(world, {0, 0.625f, 0});
    run(world, 1.0f);
    v.body->setVelocity({0, 0, 20});
    v.setBrake(1e8f);
    world.step(kDt);
    WheelHit hit;
    ASSERT_TRUE(v.wheels[2]->getGroundHit(hit));
    EXPECT_NEAR(hit.forwardSlip, -1.0f, 0.02f);
}

TEST(Wheels, SidewaysSlideIsCancelledWithoutOvershoot) {
    PhysicsWorld world;
    auto ground = groundBox(world);
    Vehicle v = makeVehicle(world, {0, 0.625f, 0});
    run(world, 1.0f);
    v.body->setVelocity({0.3f, 0, 0});  // a slow sideways creep, well inside the grip
    for (int i = 0; i < 150; ++i) {
        world.step(kDt);
        for (int k = 0; k < 4; ++k) {
            float slide = patchSpeed(v, k, Vector3::right());
            // The patch stops; what remains is the body rolling on its springs above it.
            EXPECT_GT(slide, -0.03f) << "wheel " << k << " step " << i;
            if (i >= 3) {
                EXPECT_LT(std::fabs(slide), 0.05f) << "wheel " << k << " step " << i;
            }
        }
    }
    // The body stays where the patches stopped it (a centimetre of drift at most).
    EXPECT_LT(std::fabs(v.body->position().x), 0.03f);
    EXPECT_LT(v.body->velocity().magnitude(), 0.03f);
}

TEST(Wheels, TyreForcesActWhereTheApplicationDistanceSays) {
    // Tyre forces at the contact patch pitch an accelerating body nose-up; at the centre of mass's
    // height they do not.
    float pitch[2];
    for (int k = 0; k < 2; ++k) {
        PhysicsWorld world;
        auto ground = groundBox(world);
        Vehicle v = makeVehicle(world, {0, 0.625f, 0});
        const float comAboveBase =
            0.5f + (VehicleLayout{}.com.y - (-0.125f));  // radius + COM above wheel centre
        for (auto& w : v.wheels) w->settings().forceAppPointDistance = k == 0 ? 0.0f : comAboveBase;
        run(world, 1.0f);
        v.setMotor(1500);
        run(world, 0.5f);
        pitch[k] = (v.body->rotation() * Vector3::forward()).y;
    }
    EXPECT_GT(pitch[0], 0.002f);
    EXPECT_LT(std::fabs(pitch[1]), std::fabs(pitch[0]) * 0.2f);
}

TEST(Wheels, AWheelInTheAirSpinsUnderMotorBrakeAndDamping) {
    PhysicsWorld world;
    Body body(world);
    body.setUseGravity(false);
    body.setMass(500);
    WheelCollider wheel(world);
    wheel.attachTo(&body);
    wheel.settings().mass = 20;
    wheel.settings().radius = 0.5f;  // inertia 2.5 kg·m²
    wheel.settings().wheelDampingRate = 0.25f;
    wheel.settings().motorTorque = 100;
    run(world, 1.0f);
    EXPECT_FALSE(wheel.isGrounded());
    const float I = 2.5f, c = 0.25f;
    float expected = 100 / c * (1 - std::exp(-c * 1.0f / I));
    EXPECT_NEAR(wheel.angularVelocity(), expected, 0.02f * expected);
    EXPECT_NEAR(wheel.rpm(), wheel.angularVelocity() * 60 / (2 * Mathf::PI), 1e-3f);
    // Coasting: damping alone slows it.
    wheel.settings().motorTorque = 0;
    float before = wheel.angularVelocity();
    run(world, 1.0f);
    EXPECT_LT(wheel.angularVelocity(), before);
    EXPECT_GT(wheel.angularVelocity(), 0.8f * before);
    // Brake: down to zero and never backwards.
    wheel.settings().brakeTorque = 50;
    for (int i = 0; i < 200; ++i) {
        world.step(kDt);
        ASSERT_GE(wheel.angularVelocity(), 0.0f);
    }
    EXPECT_EQ(wheel.angularVelocity(), 0.0f);
}

TEST(Wheels, HandBrakeLocksAHeavyWheelAgainstTheMotor) {
    PhysicsWorld world;
    auto ground = groundBox(world);
    Vehicle v = makeVehicle(world, {0, 0.625f, 0});
    run(world, 0.5f);
    v.setMotor(3000);
    v.wheels[2]->settings().brakeTorque = 1e8f;
    v.wheels[3]->settings().brakeTorque = 1e8f;
    for (int i = 0; i < 100; ++i) {
        world.step(kDt);
        ASSERT_EQ(v.wheels[2]->rpm(), 0.0f);
        ASSERT_EQ(v.wheels[3]->rpm(), 0.0f);
    }
}

TEST(Wheels, SubstepsFollowTheBodysSpeedThreshold) {
    PhysicsWorld world;
    Vehicle v = makeVehicle(world, {0, 5, 0});
    v.wheels[1]->configureVehicleSubsteps(5, 30, 4);
    EXPECT_EQ(v.body->wheelSubsteps(), 30);
    v.body->setVelocity({0, 0, 10});
    EXPECT_EQ(v.body->wheelSubsteps(), 4);
}

TEST(Wheels, AVehicleParkedOnAMovingDeckRidesAlong) {
    PhysicsWorld world;
    Body deck(world);
    Collider deckBox(world);
    deckBox.setBox({30, 1, 30});
    deckBox.setLocalPose({0, -0.5f, 0}, Quaternion::identity());
    deckBox.attachTo(&deck);
    deck.setIsKinematic(true);
    Vehicle v = makeVehicle(world, {0, 0.625f, 0});
    v.setBrake(1e8f);
    run(world, 1.0f);
    Vector3 start = v.body->position();
    Vector3 deckPos;
    float yaw = 0;
    for (int i = 0; i < 300; ++i) {  // pulling away gently to 3 m/s, turning slowly
        deckPos += Vector3(std::min(3.0f, 0.5f * (i + 1) * kDt) * kDt, 0, 0);
        yaw += 2.0f * kDt;
        deck.movePosition(deckPos);
        deck.moveRotation(Quaternion::Euler(0, yaw, 0));
        world.step(kDt);
    }
    Vector3 expected = deckPos + Quaternion::Euler(0, yaw, 0) * start;
    EXPECT_LT((v.body->position() - expected).magnitude(), 0.1f);
    WheelHit hit;
    ASSERT_TRUE(v.wheels[0]->getGroundHit(hit));
    EXPECT_EQ(hit.collider, &deckBox);
}

TEST(Wheels, ABrakedVehicleSleepsOnItsContactsUntilItsControlsOrGroundChange) {
    PhysicsWorld world;
    Body deck(world);
    auto deckBox = std::make_unique<Collider>(world);
    deckBox->setBox({30, 1, 30});
    deckBox->setLocalPose({0, -0.5f, 0}, Quaternion::identity());
    deckBox->attachTo(&deck);
    deck.setIsKinematic(true);
    Vehicle v = makeVehicle(world, {0, 0.625f, 0});
    v.setBrake(1e8f);
    const auto sleepsWithin = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            world.step(kDt);
            if (v.body->isSleeping()) return true;
        }
        return false;
    };
    ASSERT_TRUE(sleepsWithin(5.0f));
    const Vector3 rest = v.body->position();
    run(world, 2.0f);
    EXPECT_TRUE(v.body->isSleeping());
    EXPECT_EQ(v.body->position(), rest);
    for (auto& w : v.wheels) {  // the contacts are kept while the rays are skipped
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_EQ(hit.collider, deckBox.get());
        EXPECT_NEAR(hit.force, 500.0f * 9.81f, 50.0f);
    }

    // A stronger brake leaves it asleep; each other change of the controls wakes it, and it settles again.
    v.setBrake(2e8f);
    world.step(kDt);
    EXPECT_TRUE(v.body->isSleeping()) << "stronger brake";
    struct Change {
        const char* what;
        std::function<void()> apply, undo;
    };
    const Change changes[] = {
        {"motor", [&] { v.setMotor(50); }, [&] { v.setMotor(0); }},
        {"brake released", [&] { v.setBrake(0); }, [&] { v.setBrake(1e8f); }},
        {"steering", [&] { v.setSteer(10); }, [&] { v.setSteer(0); }},
        {"suspension", [&] { v.wheels[2]->settings().suspensionDistance = 0.3f; },
         [&] { v.wheels[2]->settings().suspensionDistance = 0.25f; }},
        {"a wheel switched off", [&] { v.wheels[3]->enabled = false; }, [&] { v.wheels[3]->enabled = true; }},
    };
    for (const Change& c : changes) {
        c.apply();
        world.step(kDt);
        EXPECT_FALSE(v.body->isSleeping()) << c.what;
        c.undo();
        EXPECT_TRUE(sleepsWithin(5.0f)) << c.what;
        EXPECT_LT((v.body->position() - rest).magnitude(), 0.01f) << c.what;
    }

    // The deck under it pulls away: it wakes and rides along.
    Vector3 deckPos;
    for (int i = 0; i < 100; ++i) {
        deckPos.x += 1.0f * kDt * std::min(1.0f, i / 25.0f);
        deck.movePosition(deckPos);
        world.step(kDt);
    }
    EXPECT_FALSE(v.body->isSleeping());
    EXPECT_NEAR(v.body->position().x - rest.x, deckPos.x, 0.05f);
    deck.movePosition(deckPos);
    ASSERT_TRUE(sleepsWithin(5.0f));

    // The deck goes away: it wakes and falls, and no wheel keeps the collider that is gone.
    const float y = v.body->position().y;
    deckBox.reset();
    for (auto& w : v.wheels) {
        WheelHit hit;
        if (w->getGroundHit(hit)) {
            EXPECT_EQ(hit.collider, nullptr);
        }
    }
    run(world, 0.5f);
    EXPECT_FALSE(v.body->isSleeping());
    EXPECT_LT(v.body->position().y, y - 0.5f);
    for (auto& w : v.wheels) EXPECT_FALSE(w->isGrounded());
}

TEST(Wheels, WheelsIgnoreTriggersTheirOwnBodyAndMaskedLayers) {
    PhysicsWorld world;
    auto ground = groundBox(world);
    Collider zone(world);
    zone.setBox({10, 0.5f, 10});
    zone.setWorldPose({0, 0.4f, 0}, Quaternion::identity());
    zone.setTrigger(true);
    Collider hidden(world);
    hidden.setBox({10, 0.2f, 10});
    hidden.setWorldPose({0, 0.3f, 0}, Quaternion::identity());
    hidden.setLayer(12);
    Vehicle v = makeVehicle(world, {0, 0.625f, 0});
    for (auto& w : v.wheels) w->layer = 11;
    world.ignoreLayerCollision(11, 12);
    world.step(kDt);
    WheelHit hit;
    ASSERT_TRUE(v.wheels[0]->getGroundHit(hit));
    EXPECT_EQ(hit.collider, ground.get());
}

}  // namespace

namespace {

// A flat box slope through the origin, tilted by `tilt`, with the vehicle resting on it the same way up.
struct Slope {
    std::unique_ptr<Collider> ground;
    Vehicle v;
};

Slope vehicleOnSlope(PhysicsWorld& world, const Quaternion& tilt, const VehicleLayout& layout) {
    Slope s;
    s.ground = std::make_unique<Collider>(world);
    s.ground->setBox({200, 1, 200});
    s.ground->setWorldPose(tilt * Vector3(0, -0.5f, 0), tilt);
    s.v = makeVehicle(world, tilt * Vector3(0, 0.63f, 0), layout);
    s.v.body->setRotation(tilt);
    return s;
}

// The truck's own wheels: heavier, on stiffer springs.
void truckWheels(Vehicle& v) {
    for (auto& w : v.wheels) {
        w->settings().mass = 250;
        w->settings().suspensionSpring = {160000, 9000, 0.5f};
    }
}

TEST(Wheels, BrakesHoldAHeavyTruckOnRampsAndSideSlopesAsFarAsFrictionAllows) {
    struct Case {
        const char* name;
        Quaternion tilt;
        bool rearOnly;        // the hand brake, with the front wheels free to roll
        float sideStiffness;  // × the sideways curve's peak of 1.0
        bool holds;
    };
    const float ramp = std::atan(0.15f) * Mathf::Rad2Deg;
    const Case cases[] = {
        {"15 % ramp nose down, hand brake", Quaternion::Euler(ramp, 0, 0), true, 0.8f, true},
        {"15 % ramp nose up, hand brake", Quaternion::Euler(-ramp, 0, 0), true, 0.8f, true},
        {"15 % ramp across, all brakes", Quaternion::Euler(0, 0, ramp), false, 0.8f, true},
        {"35° side slope, game curve (peak 0.8)", Quaternion::Euler(0, 0, 35), false, 0.8f, true},
        {"45° side slope, peak 1.15", Quaternion::Euler(0, 0, 45), false, 1.15f, true},
        {"45° side slope, peak 0.95", Quaternion::Euler(0, 0, 45), false, 0.95f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        VehicleLayout layout;
        layout.mass = 7000;
        Slope s = vehicleOnSlope(world, c.tilt, layout);
        truckWheels(s.v);
        // Set down on the slope, the truck first bounces and rolls on its springs; that settles on
        // tyres with grip to spare, then the grip under test takes over.
        for (int i = 0; i < 4; ++i) {
            s.v.wheels[i]->settings().sidewaysFriction.stiffness = c.rearOnly ? c.sideStiffness : 2.0f;
            s.v.wheels[i]->settings().brakeTorque = (c.rearOnly && i < 2) ? 0.0f : 8.4e6f;
        }
        run(world, 3.0f);
        for (auto& w : s.v.wheels) w->settings().sidewaysFriction.stiffness = c.sideStiffness;
        run(world, 1.0f);
        const Vector3 held = s.v.body->position();
        const float seconds = c.holds ? 8.0f : 1.0f;
        run(world, seconds);
        const float creep = (s.v.body->position() - held).magnitude() / seconds;
        for (auto& w : s.v.wheels) EXPECT_TRUE(w->isGrounded());
        if (c.holds) {
            EXPECT_LT(creep, 1e-3f) << "m/s";
            for (int i = 2; i < 4; ++i) EXPECT_EQ(s.v.wheels[i]->rpm(), 0.0f);
        } else {
            EXPECT_GT(creep, 0.1f) << "m/s: past its grip the tyre slides";
        }
    }
}

// A car at rest on boxes far larger than itself or far from the origin, where a box's ray test in
// single precision loses its accuracy.
TEST(Wheels, ACarRestsStillOnHugeAndFarAwayBoxes) {
    struct Case {
        Vector3 size, at;
    };
    const Case cases[] = {{{400, 1, 400}, {0, 0, 0}},    {{40, 1, 2500}, {0, 0, 0}},
                          {{400, 1, 3000}, {0, 0, 0}},   {{400, 1, 400}, {3000, 0, 0}},
                          {{400, 1, 400}, {0, 0, 3000}}, {{1000, 1, 1000}, {3000, 0, 3000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "box " << c.size.x << "×" << c.size.z << " at " << c.at.x << ", " << c.at.z);
        PhysicsWorld world;
        Collider ground(world);
        ground.setBox(c.size);
        ground.setWorldPose(c.at + Vector3(0, -0.5f, 0), Quaternion::identity());
        Vehicle v = makeVehicle(world, c.at + Vector3(0, 0.63f, 0));
        run(world, 4.0f);
        float fastest = 0.0f, lowest = 1e9f, highest = -1e9f;
        for (int i = 0; i < 100; ++i) {
            world.step(kDt);
            fastest = std::max(fastest, v.body->velocity().magnitude());
            lowest = std::min(lowest, v.body->position().y);
            highest = std::max(highest, v.body->position().y);
            for (auto& w : v.wheels) ASSERT_TRUE(w->isGrounded()) << "step " << i;
        }
        EXPECT_LT(fastest, 2e-3f) << "m/s";
        EXPECT_NEAR(lowest, 0.625f, 2e-3f);  // target compression: 0.5 × 0.25 m
        EXPECT_NEAR(highest, 0.625f, 2e-3f);
        // Queries see the same top face, to the millimetre.
        RaycastHit hit;
        ASSERT_TRUE(world.raycast(c.at + Vector3(4.3f, 5, -0.7f), Vector3::down(), hit));
        EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    }
}

}  // namespace

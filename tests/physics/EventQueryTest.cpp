/*
 * Checks what the world reports: contact and trigger events, and the answers to ray and overlap
 * queries. Events gather in the world during steps, and also when an object is switched off or
 * destroyed, until drainEvents() hands them over and empties the queue; a test therefore drains at
 * each point whose events it wants to tell apart. The two sides of an event have no fixed order,
 * so the tests pick a side by tag or collider. The query tests run no step at all and read poses
 * as they were just set.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestScene.h"

using namespace physics_test;

namespace {

int count(const std::vector<PhysicsEvent>& events, PhysicsEventType type) {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [&](const PhysicsEvent& e) { return e.type == type; }));
}

// A zone trigger at the origin and a "Player" box body that floats (no gravity) to the west of it.
struct TriggerScene {
    // The world is declared first because the initialisers of the members below use it. The box is
    // held by pointer so that a test can destroy it while the rest of the scene lives on.
    PhysicsWorld world;
    Collider zone{world};
    Body body{world};
    std::unique_ptr<Collider> box = std::make_unique<Collider>(world);
    // It has no content because only its address matters: an event must hand back the same owner
    // pointer that was set on the zone.
    struct ZoneOwner : ColliderOwner {
    } zoneOwner;

    TriggerScene() {
        zone.setBox({4, 4, 4});
        zone.setTrigger(true);
        zone.tag = "Zone";
        zone.owner = &zoneOwner;
        box->attachTo(&body);
        box->tag = "Player";
        box->ownerId = 42;
        body.setUseGravity(false);
        // The 1 m box spans x = -6.5 to -5.5 and the zone starts at x = -2, so nothing overlaps
        // until a test moves the body.
        body.setPose({-6, 0, 0}, Quaternion::identity());
    }
    // The event's side that is not the zone.
    static const EventSide& visitor(const PhysicsEvent& e) { return e.a.tag == "Zone" ? e.b : e.a; }
};

TEST(Triggers, DrivingThroughGivesOneEnterStaysEveryStepAndOneExit) {
    TriggerScene s;
    s.body.setVelocity({5, 0, 0});
    std::vector<PhysicsEvent> all;
    int stepsWithStay = 0;
    // In 150 steps the body travels 15 m, from x = -6 to x = 9. It overlaps the zone between x =
    // -2.5 and x = 2.5, so both the entry and the exit fall inside the loop.
    for (int i = 0; i < 150; ++i) {
        s.world.step(kDt);
        auto events = s.world.drainEvents();
        // Only steps with exactly one stay are counted, so a stay reported twice in a step would
        // lower the total.
        if (count(events, PhysicsEventType::TriggerStay) == 1) ++stepsWithStay;
        all.insert(all.end(), events.begin(), events.end());
    }
    EXPECT_EQ(count(all, PhysicsEventType::TriggerEnter), 1);
    EXPECT_EQ(count(all, PhysicsEventType::TriggerExit), 1);
    // 5 m of overlap (4 m zone + 1 m box) at 5 m/s is about one second of steps.
    EXPECT_NEAR(stepsWithStay, 50, 3);
    const PhysicsEvent& enter = *std::find_if(all.begin(), all.end(), [](const PhysicsEvent& e) {
        return e.type == PhysicsEventType::TriggerEnter;
    });
    EXPECT_EQ(TriggerScene::visitor(enter).tag, "Player");
    EXPECT_EQ(TriggerScene::visitor(enter).ownerId, 42u);
    EXPECT_EQ(TriggerScene::visitor(enter).body, &s.body);
    const EventSide& zoneSide = enter.a.tag == "Zone" ? enter.a : enter.b;
    EXPECT_EQ(zoneSide.owner, &s.zoneOwner);
    EXPECT_TRUE(zoneSide.isTrigger);
    // An overlap with a trigger must not be reported as a collision as well.
    EXPECT_EQ(count(all, PhysicsEventType::CollisionEnter), 0);
}

TEST(Triggers, TeleportingOutEndsTheOverlap) {
    TriggerScene s;
    s.body.setPose({0, 0, 0}, Quaternion::identity());
    s.world.step(kDt);
    EXPECT_EQ(count(s.world.drainEvents(), PhysicsEventType::TriggerEnter), 1);
    s.body.setPose({100, 0, 0}, Quaternion::identity());
    s.world.step(kDt);
    auto events = s.world.drainEvents();
    EXPECT_EQ(count(events, PhysicsEventType::TriggerExit), 1);
    // The step that finds the overlap gone reports the exit alone, without a last stay.
    EXPECT_EQ(count(events, PhysicsEventType::TriggerStay), 0);
}

TEST(Triggers, SwitchingOffOrDestroyingEndsTheOverlapAtOnce) {
    {
        TriggerScene s;
        s.body.setPose({0, 0, 0}, Quaternion::identity());
        s.world.step(kDt);
        // Throws away the enter event, so that the next drain shows only what switching the box
        // off adds.
        s.world.drainEvents();
        s.box->setEnabled(false);
        // No step has run since the box was switched off: the call itself queues the exit, and the
        // step after it must not report the exit again.
        auto events = s.world.drainEvents();
        ASSERT_EQ(count(events, PhysicsEventType::TriggerExit), 1);
        EXPECT_EQ(TriggerScene::visitor(events[0]).collider, s.box.get());
        s.world.step(kDt);
        EXPECT_TRUE(s.world.drainEvents().empty());
        // Switching the box back on starts a new overlap, so it enters again although it has not
        // moved.
        s.box->setEnabled(true);
        s.world.step(kDt);
        EXPECT_EQ(count(s.world.drainEvents(), PhysicsEventType::TriggerEnter), 1);
    }
    {
        TriggerScene s;
        s.body.setPose({0, 0, 0}, Quaternion::identity());
        s.world.step(kDt);
        s.world.drainEvents();
        s.body.setEnabled(false);
        EXPECT_EQ(count(s.world.drainEvents(), PhysicsEventType::TriggerExit), 1);
    }
    {
        TriggerScene s;
        s.body.setPose({0, 0, 0}, Quaternion::identity());
        s.world.step(kDt);  // enter (left undrained on purpose)
        // The enter event still in the queue points at this box. Destroying it must clear that
        // pointer in the waiting event as well as in the new exit event, or the reader would be
        // left with a dangling one. The tag stays, so the visitor can still be identified.
        s.box.reset();
        auto events = s.world.drainEvents();
        // One enter and one exit: the step in which an overlap begins adds no stay.
        ASSERT_EQ(events.size(), 2u);
        for (const PhysicsEvent& e : events) {
            const EventSide& v = TriggerScene::visitor(e);
            EXPECT_EQ(v.collider, nullptr);
            EXPECT_TRUE(v.destroyed);
            EXPECT_EQ(v.tag, "Player");
        }
        EXPECT_EQ(events[1].type, PhysicsEventType::TriggerExit);
    }
}

TEST(Triggers, ATriggerOnABodyFollowsIt) {
    PhysicsWorld world;
    Collider post(world);  // something fixed for the body's trigger to find
    post.setBox({1, 1, 1});
    post.setWorldPose({10, 0, 0}, Quaternion::identity());
    Body body(world);
    body.setUseGravity(false);
    Collider volume(world);
    volume.setBox({2, 2, 2});
    volume.setTrigger(true);
    volume.attachTo(&body);
    // Only the body is moved. The trigger has no pose of its own set, so it can reach the post at
    // x = 10 only by following the body.
    body.setPose({10, 0, 0}, Quaternion::identity());
    world.step(kDt);
    auto events = world.drainEvents();
    ASSERT_EQ(count(events, PhysicsEventType::TriggerEnter), 1);
}

// Flat ground at y = 0 with one spike 6 m high and 2 m wide at its foot, at (0, 0, 0): as a terrain or
// as a triangle mesh of the same grid (2 m squares over ±40 m).
std::unique_ptr<Collider> spikedGround(PhysicsWorld& world, bool terrain) {
    constexpr int n = 41;
    constexpr float extent = 80.0f;
    std::vector<float> h(n * n, 0.0f);
    // The middle sample is row 20, column 20. With 40 squares of 2 m starting at -40 it lies at x
    // = z = 0.
    h[(n / 2) * n + n / 2] = 6.0f;
    if (terrain) {
        auto t = std::make_unique<TerrainCollider>(world);
        std::vector<float> normalised(h.size());
        // Terrain heights are fractions of the terrain's height of 10 m, so the 6 m spike is
        // stored as 0.6 and scaled back by the size passed below.
        for (std::size_t i = 0; i < h.size(); ++i) normalised[i] = h[i] / 10.0f;
        EXPECT_TRUE(t->setHeights(n, n, normalised, {extent, 10, extent}).ok);
        // The terrain's origin is its corner, so it is shifted back by half its extent. The mesh
        // vertices below have this shift built in and need no pose.
        t->setWorldPose({-extent / 2, 0, -extent / 2}, Quaternion::identity());
        return t;
    }
    std::vector<Vector3> v;
    std::vector<int> tris;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            v.push_back({-extent / 2 + 2.0f * x, h[z * n + x], -extent / 2 + 2.0f * z});
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            // The corners are a and b on one row, c and d on the next. Both triangles share the
            // edge b-c and are wound so that (c - a) × (b - a), which is z × x, points up.
            const int a = z * n + x, b = a + 1, c = a + n, d = c + 1;
            tris.insert(tris.end(), {a, c, b, b, c, d});
        }
    auto c = std::make_unique<Collider>(world);
    EXPECT_TRUE(c->setMesh(v, tris).ok);
    return c;
}

// A trigger meets a terrain or mesh exactly where it reaches into the surface — also where the
// surface straight under its middle is out of reach and only a spike to the side comes into it — and
// leaves it when it moves away.
TEST(Triggers, MeetATerrainOrMeshWhereTheyReachIntoIt) {
    enum Shape { Sphere, Box, Capsule };
    struct Case {
        const char* what;
        Shape shape;
        float size;  // sphere and capsule radius, box width and length (the box is 2 m high)
        Vector3 at;
        bool overlaps;
    };
    // The distances are chosen close to the limit. The big sphere at (4, 10, 4) is 10 m above the
    // flat ground but only √48 ≈ 6.9 m from the tip at (0, 6, 0), within its radius of 8; from (7,
    // 10, 7) the tip is about 10.7 m away. The box at 3.6 reaches x = z = -0.4 and holds the tip,
    // while at 4.4 it stops at 0.4, beside it.
    const Case cases[] = {
        {"sphere just into the spike's tip", Sphere, 3, {0, 8.8f, 0}, true},
        {"sphere just above the tip", Sphere, 3, {0, 9.2f, 0}, false},
        {"sphere just into the flat ground", Sphere, 3, {20, 2.8f, 20}, true},
        {"big sphere high over flat ground beside the spike", Sphere, 8, {4, 10, 4}, true},
        {"big sphere beside the spike, out of its reach", Sphere, 8, {7, 10, 7}, false},
        {"box whose corner holds the tip", Box, 8, {3.6f, 6.5f, 3.6f}, true},
        {"box beside the tip", Box, 8, {4.4f, 6.5f, 4.4f}, false},
        {"box just into the flat ground", Box, 8, {20, 0.8f, 20}, true},
        {"upright capsule beside the spike's foot", Capsule, 1, {3.5f, 2.5f, 0}, false},
        {"upright capsule touching the spike's flank", Capsule, 1, {1.6f, 2.5f, 0}, true},
    };
    for (bool terrain : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(terrain ? "terrain: " : "mesh: ") + c.what);
            PhysicsWorld world;
            auto ground = spikedGround(world, terrain);
            Body body(world);
            // A kinematic body is not moved by gravity, so the volume is tested exactly where the
            // case puts it.
            body.setIsKinematic(true);
            Collider volume(world);
            if (c.shape == Sphere) volume.setSphere(c.size);
            if (c.shape == Box) volume.setBox({c.size, 2, c.size});
            if (c.shape == Capsule) {
                ASSERT_TRUE(volume.setCapsule(c.size, 4).ok);
            }
            volume.setTrigger(true);
            volume.attachTo(&body);
            body.setPose(c.at, Quaternion::identity());
            world.step(kDt);
            EXPECT_EQ(count(world.drainEvents(), PhysicsEventType::TriggerEnter), c.overlaps ? 1 : 0);
            // Lifting by 40 m clears the spike in every case. An exit is expected only where there
            // was an enter, so a missed overlap cannot pass here.
            body.setPose(c.at + Vector3{0, 40, 0}, Quaternion::identity());
            world.step(kDt);
            EXPECT_EQ(count(world.drainEvents(), PhysicsEventType::TriggerExit), c.overlaps ? 1 : 0);
        }
    }
}

TEST(Collisions, ImpactReportsContactsAndTheApproachSpeed) {
    PhysicsWorld world;
    auto ground = groundBox(world);
    ground->tag = "Road";
    Body body(world);
    Collider box(world);
    box.attachTo(&body);
    body.setPose({0, 0.7f, 0}, Quaternion::identity());
    // The underside starts 0.2 m above the road and moves 0.12 m a step, so the impact comes in
    // the second step and most of the 20 steps are left for stays.
    body.setVelocity({0, -6, 0});
    std::vector<PhysicsEvent> all;
    for (int i = 0; i < 20; ++i) {
        world.step(kDt);
        auto e = world.drainEvents();
        all.insert(all.end(), e.begin(), e.end());
    }
    auto enter = std::find_if(all.begin(), all.end(), [](const PhysicsEvent& e) {
        return e.type == PhysicsEventType::CollisionEnter;
    });
    ASSERT_NE(enter, all.end());
    EXPECT_EQ(count(all, PhysicsEventType::CollisionEnter), 1);
    ASSERT_FALSE(enter->contacts.empty());
    // Either collider may be side a, and the normal's sign depends on it: up if the box is side a,
    // down if the ground is.
    const bool boxIsA = enter->a.collider == &box;
    for (const ContactPoint& c : enter->contacts) {
        EXPECT_EQ(c.thisCollider, enter->a.collider);
        EXPECT_NEAR(c.point.y, 0.0f, 0.1f);
        // The normal points towards side a.
        EXPECT_NEAR(c.normal.y, boxIsA ? 1.0f : -1.0f, 1e-3f);
    }
    // This is the speed at which the two met, not the one left after the contact has stopped the
    // box. The tolerance leaves room for the little that gravity adds before the impact.
    EXPECT_NEAR(enter->relativeVelocity.magnitude(), 6.0f, 0.5f);
    EXPECT_EQ(boxIsA ? enter->b.tag : enter->a.tag, "Road");
    EXPECT_GT(count(all, PhysicsEventType::CollisionStay), 10);
    // Lifting it off ends the contact.
    body.setPose({0, 5, 0}, Quaternion::identity());
    world.step(kDt);
    EXPECT_EQ(count(world.drainEvents(), PhysicsEventType::CollisionExit), 1);
}

// Three boxes on the +x axis, created out of distance order, plus a trigger and a box on layer 2.
struct QueryScene {
    // The colliders without a setBox call are 1 m cubes, so their near faces lie at x = 2.5, 5.5
    // and 8.5, and at 4 for the ignored one. The small trigger starts at 1.25.
    PhysicsWorld world;
    Collider far{world}, near{world}, mid{world}, trigger{world}, ignored{world};
    QueryScene() {
        far.setWorldPose({9, 0, 0}, Quaternion::identity());
        near.setWorldPose({3, 0, 0}, Quaternion::identity());
        mid.setWorldPose({6, 0, 0}, Quaternion::identity());
        trigger.setBox({0.5f, 0.5f, 0.5f});
        trigger.setWorldPose({1.5f, 0, 0}, Quaternion::identity());
        trigger.setTrigger(true);
        ignored.setWorldPose({4.5f, 0, 0}, Quaternion::identity());
        ignored.setLayer(PhysicsLayers::IgnoreRaycast);
    }
};

TEST(Queries, RaycastAllIsSortedByDistanceOneHitPerCollider) {
    QueryScene s;
    auto hits = s.world.raycastAll({0, 0, 0}, {1, 0, 0}, 100, PhysicsLayers::DefaultRaycastLayers,
                                   QueryTriggerInteraction::Ignore);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, &s.near);
    EXPECT_EQ(hits[1].collider, &s.mid);
    EXPECT_EQ(hits[2].collider, &s.far);
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-3f);
    EXPECT_LT(hits[1].distance, hits[2].distance);

    // Left to the defaults, the query counts triggers but skips layer 2, which gives four hits.
    // Asking for all layers adds the fifth.
    auto withTriggers = s.world.raycastAll({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(withTriggers.size(), 4u);
    EXPECT_EQ(withTriggers[0].collider, &s.trigger);
    auto everything = s.world.raycastAll({0, 0, 0}, {1, 0, 0}, 100, PhysicsLayers::AllLayers);
    EXPECT_EQ(everything.size(), 5u);
    // The limit applies to the distance of the hit face: 1.25 and 2.5 are within 5 m, while the
    // face of mid at 5.5 is not.
    EXPECT_EQ(s.world.raycastAll({0, 0, 0}, {1, 0, 0}, 5.0f).size(), 2u);  // trigger and near
}

TEST(Queries, RaycastAndLinecastReturnTheFirstQualifyingHit) {
    QueryScene s;
    RaycastHit hit;
    ASSERT_TRUE(s.world.linecast({0, 0, 0}, {10, 0, 0}, hit));
    EXPECT_EQ(hit.collider, &s.trigger);  // triggers count unless told otherwise
    ASSERT_TRUE(s.world.linecast({0, 0, 0}, {10, 0, 0}, hit, PhysicsLayers::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, &s.near);
    // This setting is the default for queries that do not say how to treat triggers, so the calls
    // below skip the trigger without passing an argument.
    s.world.queriesHitTriggers = false;
    ASSERT_TRUE(s.world.raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, &s.near);
    // The segment ends at x = 2, past the trigger but short of near at 2.5, so with triggers off
    // there is nothing to hit.
    EXPECT_FALSE(s.world.linecast({0, 0, 0}, {2, 0, 0}, hit));
    EXPECT_FALSE(s.world.raycast({0, 0, 0}, {0, 0, 0}, hit));  // no direction, no hit
}

TEST(Queries, OverlapSphereFindsCollidersTouchingIt) {
    QueryScene s;
    Body body(s.world);
    Collider part(s.world);
    part.attachTo(&body);
    body.setPose({0, 0, 3}, Quaternion::identity());
    auto found = s.world.overlapSphere({1.5f, 0, 0}, 1.1f);
    // The sphere reaches x = 2.6, just past the face of near at 2.5. The comparison depends on
    // order, and the result is not sorted by distance: the trigger is closer but comes second.
    EXPECT_EQ(found, (std::vector<Collider*>{&s.near, &s.trigger}));
    EXPECT_EQ(
        s.world.overlapSphere({1.5f, 0, 0}, 1.1f, PhysicsLayers::AllLayers, QueryTriggerInteraction::Ignore),
        std::vector<Collider*>{&s.near});
    // The part's face is at z = 2.5 and the sphere reaches 2.6. No step has run since the body was
    // placed, so the query must use the new pose by itself.
    EXPECT_EQ(s.world.overlapSphere({0, 0, 2.2f}, 0.4f), std::vector<Collider*>{&part});
    EXPECT_FALSE(s.world.checkSphere({0, 10, 0}, 0.4f));
    EXPECT_TRUE(s.world.overlapSphere({4.5f, 0, 0}, 0.2f).empty());  // layer 2 is skipped by default
}

}  // namespace

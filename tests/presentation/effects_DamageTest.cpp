// Particles and damage: hard impacts cost health and queue dents, the dent window turns gathered
// impacts into one dent at most every 0.2 s, panels never stray more than twice the hit depth and are
// repaired when the vehicle is switched off; engine smoke by health, exhaust smoke by speed, wheel dust.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "effects_Fixture.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"

namespace {

using effects_test::EffectsFixture;
using engine::Vector3;
using game::RodoVehicleController;

// Feeds made-up collisions straight into the damage code and compares the bumper's current
// vertices with the stored rest shape; the particle tests set health and speed by hand and call
// the emitter directly. GoogleTest builds a new object for each test, so health, queued impacts
// and dents start afresh. Tests that depend on the dent window run frames or move the last impact
// time back.
class DamageTest : public ::testing::Test, public EffectsFixture {
  protected:
    RodoVehicleController* car = nullptr;
    engine::GameObject* panel = nullptr;
    engine::GameObject *smoke = nullptr, *exhaust = nullptr;

    void SetUp() override {
        ground();
        car = effectsVehicle([&](RodoVehicleController& v) {
            // The callback runs before effectsVehicle() returns, while car is still null, so it
            // has to work through v.
            panel = rt.CreateGameObject("Bumper", &v.transform());
            panel->transform().setLocalPosition({0, 0.6f, 2.0f});
            panel->AddComponent<engine::MeshFilter>()->primitive = "Sphere";
            // The null entry beside the panel, like those in the two smoke lists below, makes the
            // start-up and update code cope with unfilled slots.
            v._damage.deformMesh.meshes = {panel, nullptr};
            smoke = rt.CreateGameObject("EngineSmoke", &v.transform());
            smoke->AddComponent<engine::ParticleSystem>();
            exhaust = rt.CreateGameObject("Exhaust", &v.transform());
            exhaust->AddComponent<engine::ParticleSystem>();
            v._particles.damageSmoke = {nullptr, smoke};
            v._particles.exhaustSmoke = {{exhaust, 30}, {nullptr, 30}};
        });
        // One frame lets the parts start, after which rest() has a stored shape to return.
        rt.frame(kDt);
    }

    engine::Collision hit(float speed, Vector3 localPoint, engine::Collider* mine = nullptr) const {
        engine::Collision c;
        // Speed and point are given in the vehicle's own space and turned into world space here.
        // The velocity points backwards along the vehicle, as when it runs nose first into
        // something standing still, and its length is exactly the speed.
        c.relativeVelocity = car->transform().TransformDirection({0, 0, -speed});
        engine::ContactPoint p;
        p.point = car->transform().TransformPoint(localPoint);
        p.thisCollider = mine ? mine : car->GetComponent<engine::BoxCollider>();
        c.contacts.push_back(p);
        return c;
    }
    std::vector<Vector3> verts() const {
        return panel->GetComponent<engine::MeshFilter>()->mesh()->vertices();
    }
    // Index 0 is the panel because SetUp puts it first in the mesh list.
    const std::vector<Vector3>& rest() const { return damage(*car).rodo_originalMeshes()[0]; }
    float maxOffset() const {
        float m = 0;
        const std::vector<Vector3> now = verts();
        // Both lists are indexed together, which relies on dents moving vertices without adding or
        // reordering them.
        for (size_t i = 0; i < now.size(); ++i) m = std::max(m, Vector3::Distance(now[i], rest()[i]));
        return m;
    }
};

TEST_F(DamageTest, OnlyImpactsAboveFiveMetresPerSecondCount) {
    ASSERT_FLOAT_EQ(car->vehicleLife, 350);
    // Exactly 5 is still too slow: health stays at 350 and nothing is queued.
    damage(*car).CollisionHandler(hit(5, {0, 0.6f, 2.4f}));
    EXPECT_FLOAT_EQ(car->vehicleLife, 350);
    EXPECT_EQ(car->rodo_sumImpactCount, 0);
    // One above the limit costs the full speed, not the excess: 350 - 6 = 344. With a single
    // impact queued, the position sum is simply that impact's point.
    damage(*car).CollisionHandler(hit(6, {0, 0.6f, 2.4f}));
    EXPECT_FLOAT_EQ(car->vehicleLife, 344);
    EXPECT_EQ(car->rodo_sumImpactCount, 1);
    EXPECT_NEAR(car->rodo_sumImpactPosition.z, 2.4f, 1e-4f);
    damage(*car).CollisionHandler(hit(1000, {0, 0.6f, 2.4f}));
    EXPECT_FLOAT_EQ(car->vehicleLife, 0.01f);  // never below
}

TEST_F(DamageTest, ImpactOnTheVehiclesParentIsIgnored) {
    engine::GameObject* deck = wall("Deck", {0, -3, 0}, {10, 1, 10});
    // Passing true keeps the car where it is in the world while it changes parent.
    car->transform().SetParent(&deck->transform(), true);
    // At 20 the impact is well over the speed limit, so it can be ignored only because the
    // contact's own collider belongs to the deck.
    damage(*car).CollisionHandler(hit(20, {0, 0, 0}, deck->GetComponent<engine::BoxCollider>()));
    EXPECT_FLOAT_EQ(car->vehicleLife, 350);
    EXPECT_EQ(car->rodo_sumImpactCount, 0);
}

TEST_F(DamageTest, ImpactsOfOneWindowMakeOneDentAtTheirMeanPoint) {
    // Waits out the window that began at start-up, so the dent is due as soon as impacts arrive.
    frames(0.3f);
    // Two impacts either side of the bumper's centre: one dent in the middle, symmetric.
    damage(*car).CollisionHandler(hit(10, {-0.3f, 0.6f, 2.5f}));
    damage(*car).CollisionHandler(hit(10, {0.3f, 0.6f, 2.5f}));
    frames(0.05f);
    EXPECT_EQ(damage(*car).dentsMade, 1);
    EXPECT_EQ(car->rodo_sumImpactCount, 0);
    const std::vector<Vector3> now = verts();
    float moved = 0, weightedX = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        const float d = Vector3::Distance(now[i], rest()[i]);
        moved += d;
        // Weighting each vertex's rest x by how far it moved gives the dent's centre. The impacts
        // at -0.3 and 0.3 average to 0, so the quotient should be close to 0.
        weightedX += d * rest()[i].x;
    }
    EXPECT_GT(moved, 0.01f);
    EXPECT_NEAR(weightedX / moved, 0, 0.03f);  // centred between the two impacts

    // The next impact waits for the next window: 0.12 to 0.28 s later.
    damage(*car).CollisionHandler(hit(10, {0, 0.6f, 2.5f}));
    // After 0.1 s even the shortest wait of 0.12 s has not passed, so the impact is still queued.
    // The further 0.2 s brings the total to 0.3 s, beyond the longest wait of 0.28 s.
    frames(0.1f);
    EXPECT_EQ(car->rodo_sumImpactCount, 1);
    EXPECT_EQ(damage(*car).dentsMade, 1);
    frames(0.2f);
    EXPECT_EQ(car->rodo_sumImpactCount, 0);
    EXPECT_EQ(damage(*car).dentsMade, 2);
}

TEST_F(DamageTest, NoVertexEverStraysMoreThanTwiceTheHitDepth) {
    for (int i = 0; i < 30; ++i) {
        // The x position cycles through 0, 0.05 and 0.1, so thirty dents pile up on nearly the
        // same vertices and would add up without a limit.
        damage(*car).CollisionHandler(hit(40, {0.05f * static_cast<float>(i % 3), 0.6f, 2.5f}));
        car->KMh = 200;  // fast dents are deepest
        // Moves the last impact far into the past, so the direct DentStep() call finds the window
        // elapsed without any frames being run.
        car->rodo_lastImpactTime = -10;
        damage(*car).DentStep();
    }
    // The lower bound shows that the dents really came close to the limit; without it, a panel
    // that hardly moved would pass too. The limit of 0.4 is twice a hit depth of 0.2.
    EXPECT_GT(maxOffset(), 0.35f);
    EXPECT_LE(maxOffset(), 0.4f + 1e-4f);
}

TEST_F(DamageTest, SwitchingTheVehicleOffRepairsThePanels) {
    frames(0.3f);
    damage(*car).CollisionHandler(hit(30, {0, 0.6f, 2.5f}));
    frames(0.05f);
    ASSERT_GT(maxOffset(), 0.01f);
    car->gameObject()->SetActive(false);
    // No frame runs in between, so the repair has to happen during the switch-off itself.
    EXPECT_LT(maxOffset(), 1e-6f);
    car->gameObject()->SetActive(true);
    rt.frame(kDt);
    // A frame after switching on again shows that no old impact is left over to dent the panel a
    // second time.
    EXPECT_LT(maxOffset(), 1e-6f);
}

TEST_F(DamageTest, EngineSmokesByHealthAndExhaustBySpeed) {
    auto& ps = *smoke->GetComponent<engine::ParticleSystem>();
    auto& ex = *exhaust->GetComponent<engine::ParticleSystem>();
    EXPECT_FALSE(ps.emission.enabled);
    EXPECT_FLOAT_EQ(ex.startSpeed, 1.5f);
    EXPECT_TRUE(ex.isPlaying());
    auto& parts = *car->GetComponent<game::VehicleParticles>();
    struct Case {
        float health;  // share of damageSupported
        bool emits;
        float rate;
    };
    // Smoke starts strictly below half health: 0.5 gives none and 0.49 gives a rate of 1. The rate
    // is 50 at 0.3 and still 50 at 0.1, so it has levelled off by then.
    for (const Case& c :
         {Case{0.5f, false, 0}, Case{0.49f, true, 1}, Case{0.3f, true, 50}, Case{0.1f, true, 50}}) {
        car->vehicleLife = c.health * car->_damage.damageSupported;
        parts.ParticlesEmitter();
        EXPECT_EQ(ps.emission.enabled, c.emits) << c.health;
        if (c.emits) {
            EXPECT_TRUE(ps.isPlaying());
            EXPECT_FLOAT_EQ(ps.emission.rateOverTime, c.rate) << c.health;
        }
    }
    // With the engine running at 20, below the exhaust entry's 30, smoke flows, and half throttle
    // raises its start speed from 1.5 to 4.5.
    car->theEngineIsRunning = true;
    car->KMh = 20;
    car->verticalInput = 0.5f;
    parts.ParticlesEmitter();
    EXPECT_TRUE(ex.emission.enabled);
    EXPECT_FLOAT_EQ(ex.startSpeed, 4.5f);
    car->verticalInput = 0;
    parts.ParticlesEmitter();
    EXPECT_FLOAT_EQ(ex.startSpeed, 1.5f);
    // Exactly 30 already stops the exhaust, so the entry's speed is an exclusive upper limit.
    car->KMh = 30;
    parts.ParticlesEmitter();
    EXPECT_FALSE(ex.emission.enabled);
    // Slow enough to smoke, so the stopped engine alone accounts for the missing exhaust.
    car->KMh = 5;
    car->theEngineIsRunning = false;
    parts.ParticlesEmitter();
    EXPECT_FALSE(ex.emission.enabled);
}

TEST_F(DamageTest, DustFliesFromEachWheelOnItsSurfaceAboveItsSpeed) {
    // The slab's top is at -0.45 + 0.5 = 0.05, slightly above the ground, and it spans x from 15
    // to 25, so the wheels of a car at x = 20 rest on sand.
    engine::GameObject* sand = wall("Sand", {20, -0.45f, 0}, {10, 1, 10});
    sand->tag = "sand";
    engine::GameObject* dustTemplate = rt.CreateGameObject("Dust");
    dustTemplate->AddComponent<engine::ParticleSystem>();
    // The template is switched off so that it emits nothing itself; the wheels get objects of
    // their own.
    dustTemplate->SetActive(false);
    RodoVehicleController* dusty = effectsVehicle(
        [&](RodoVehicleController& v) {
            v.wheelDustParticle = dustTemplate;
            game::DustParticleClass kind;
            kind.groundTag = "sand";
            kind.particleColor = {0.8f, 0.7f, 0.5f, 0};
            v._groundParticles = {kind};
        },
        {20, 0.8f, 0});
    // Gives the car time to drop from its starting height onto its wheels.
    frames(0.5f);
    // Reads the vehicle's own record: the kind built in the callback was copied into the list, and
    // the wheel objects are filled in on that copy.
    const game::DustParticleClass& kind = dusty->_groundParticles[0];
    ASSERT_EQ(kind.wheelDustList.size(), 4u);
    auto& first = *kind.wheelDustList[0]->GetComponent<engine::ParticleSystem>();
    EXPECT_FLOAT_EQ(first.startColor.a, 1);  // a clear colour gets full alpha
    EXPECT_EQ(kind.wheelDustList[0]->transform().parent(),
              &dusty->_wheels.rightFrontWheel.wheelCollider->transform());
    EXPECT_FALSE(first.emission.enabled);  // standing still
    dusty->GetComponent<game::VehicleParticles>()->ParticlesEmitter();
    dusty->KMh = 11;
    dusty->GetComponent<game::VehicleParticles>()->ParticlesEmitter();
    for (engine::GameObject* e : kind.wheelDustList)
        EXPECT_TRUE(e->GetComponent<engine::ParticleSystem>()->emission.enabled);

    // Each dust sits where its wheel touches, and is put back there whatever moved it (between steps the
    // contact holds still, as on a parked vehicle).
    engine::WheelHit hit;
    ASSERT_TRUE(dusty->wheelColliderList[0]->GetGroundHit(hit));
    engine::Transform& dust = kind.wheelDustList[0]->transform();
    EXPECT_LT(engine::Vector3::Distance(dust.position(), hit.point), 1e-4f);
    struct Move {
        const char* what;
        std::function<void()> move;
    };
    // Both cases compare with the contact read above, which stays valid because no frame runs
    // here. The second move carries the dust along as a child of the wheel, so the emitter has to
    // set its world position again.
    for (const Move& m : {Move{"the dust itself",
                               [&] {
                                   dust.setLocalPosition({0, 2, 0});
                               }},
                          Move{"the vehicle's object", [&] {
                                   dusty->transform().setPosition({20, 1.5f, 1});
                               }}}) {
        m.move();
        dusty->GetComponent<game::VehicleParticles>()->ParticlesEmitter();
        EXPECT_LT(engine::Vector3::Distance(dust.position(), hit.point), 1e-4f) << m.what;
    }
}

}  // namespace

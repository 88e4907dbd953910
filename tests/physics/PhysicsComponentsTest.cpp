/*
 * Tests the physics components as a game uses them: objects are created in a Runtime, given
 * components, and advanced by frames of 0.02 s. Results are read back from transforms,
 * rigidbodies, wheels, queries and a listener component that counts trigger and collision
 * callbacks. The fixture registers the component types before a test adds any. The last test
 * stands apart from the fixture: it writes terrain files to a temporary folder, loads a scene from
 * JSON that refers to them, and checks both the terrain and the logged errors.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainFile.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/sim/Body.h"

using namespace engine;

namespace {

// Counts what reaches an object's components, also while switched off.
class Listener : public Component {
    RV_COMPONENT(Listener)
  public:
    int enters = 0, stays = 0, exits = 0, collisions = 0;
    std::string lastTag;
    float lastSpeed = 0;
    void onTriggerEnter(Collider* c) override {
        ++enters;
        // A null collider leaves an empty tag instead of being dereferenced.
        lastTag = c ? c->tag() : "";
    }
    void onTriggerStay(Collider*) override { ++stays; }
    void onTriggerExit(Collider*) override { ++exits; }
    void onCollisionEnter(const Collision& c) override {
        ++collisions;
        lastSpeed = c.relativeVelocity.magnitude();
    }
};
RV_DESCRIBE(Listener) {
    RV_BASE(Component);
}

// Googletest builds a new fixture for each test, so every test gets its own Runtime and no objects
// carry over.
struct PhysicsFixture : ::testing::Test {
    Runtime rt{Runtime::Options{}};
    PhysicsFixture() {
        rt.log().echo = false;
        registerPhysicsTypes(rt.types());
        rt.types().registerComponent<Listener>("Listener");
    }
    GameObject* ground() {
        GameObject* g = rt.CreateGameObject("Ground");
        // The box is 1 high, so a centre at -0.5 puts its top face at y = 0 and resting heights
        // can be read directly.
        g->transform().setPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {200, 1, 200};
        return g;
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count. Without it, a quotient such as 9.9999
        // would be cut to 9 and a frame would be lost.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) rt.frame(0.02f);
    }
};

TEST_F(PhysicsFixture, BodyFallsOntoGroundAndRestsWithTransformFollowing) {
    ground();
    GameObject* box = rt.CreateGameObject("Box");
    box->transform().setPosition({0, 3, 0});
    box->AddComponent<BoxCollider>();
    auto* rb = box->AddComponent<Rigidbody>();
    rb->mass = 10;
    auto* l = box->AddComponent<Listener>();
    run(3);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_EQ(l->collisions, 1);
    // Free fall over 2.5 m ends at about 7 m/s, so 5 shows that the speed reported is the one
    // before the contact stopped the box.
    EXPECT_GT(l->lastSpeed, 5.0f);  // fell about 2.5 m
}

TEST_F(PhysicsFixture, ScriptMovesTeleportAndKeepVelocity) {
    GameObject* box = rt.CreateGameObject("Box");
    box->AddComponent<SphereCollider>();
    auto* rb = box->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->setVelocity({1, 0, 0});
    run(0.2f);
    // The velocity of 1 m/s has to survive the move: 0.2 s later the box should be at 100 + 0.2.
    box->transform().setPosition({100, 0, 0});
    run(0.2f);
    EXPECT_NEAR(box->transform().position().x, 100.2f, 0.02f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsFixture, TriggersEnterStayAndExitByMovingTeleportAndSwitchingOff) {
    GameObject* zone = rt.CreateGameObject("Zone");
    auto* zc = zone->AddComponent<BoxCollider>();
    zc->isTrigger = true;
    zc->size = {4, 4, 4};
    auto* zl = zone->AddComponent<Listener>();
    zl->setEnabled(false);  // zones hear about entries while disabled

    GameObject* car = rt.CreateGameObject("Car");
    car->tag = "Player";
    car->transform().setPosition({10, 0, 0});
    car->AddComponent<BoxCollider>();
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->setVelocity({-10, 0, 0});
    // At 10 m/s for 2 s the car goes from x = 10 to about -10, right across a zone that reaches
    // from -2 to 2.
    run(2);  // drives through the zone and out the other side
    EXPECT_EQ(zl->enters, 1);
    EXPECT_EQ(zl->exits, 1);
    EXPECT_GT(zl->stays, 0);
    EXPECT_EQ(zl->lastTag, "Player");

    // Stopping the car makes the jumps below the sole cause of further events. The counters are
    // not reset, so the expected totals keep growing.
    rb->setVelocity({});
    car->transform().setPosition({0, 0, 0});
    run(0.1f);
    EXPECT_EQ(zl->enters, 2);
    car->transform().setPosition({50, 0, 0});  // teleported away
    run(0.1f);
    EXPECT_EQ(zl->exits, 2);
    car->transform().setPosition({0, 0, 0});
    run(0.1f);
    // The car is still inside the zone here. Switching it off must count as leaving, which brings
    // the exits level with the enters at 3.
    car->SetActive(false);
    run(0.1f);
    EXPECT_EQ(zl->enters, 3);
    EXPECT_EQ(zl->exits, 3);
}

TEST_F(PhysicsFixture, QueriesSkipIgnoreRaycastLayerAndSortRayAll) {
    for (int i = 0; i < 3; ++i) {
        GameObject* o = rt.CreateGameObject("Wall" + std::to_string(i));
        // The walls stand at z = 10, 7 and 4, created from far to near, so returning hits in
        // creation order would fail the sorted check below.
        o->transform().setPosition({0, 0, 10.0f - 3 * i});
        o->AddComponent<BoxCollider>();
        if (i == 1) o->setLayer(2);
    }
    run(0.02f);
    auto hits = Physics::RaycastAll({0, 0, -5}, {0, 0, 1}, 100);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject()->name, "Wall2");
    EXPECT_EQ(hits[1].collider->gameObject()->name, "Wall0");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 7}, 0.4f).size(), 0u);  // Wall1 is on layer 2
    // The sphere at z = 7 is too small to reach the walls at 4 and 10, so the single hit must be
    // Wall1, found once the mask includes its layer.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 7}, 0.4f, Physics::AllLayers).size(), 1u);
}

TEST_F(PhysicsFixture, FourWheelBodySettlesAtTargetCompression) {
    ground();
    GameObject* car = rt.CreateGameObject("Car");
    car->transform().setPosition({0, 1.0f, 0});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 2000;
    auto* body = car->AddComponent<BoxCollider>();
    body->size = {1.8f, 0.4f, 4};
    // The box's underside is 0.2 above the car's origin, so at rest it clears the ground by about
    // 0.8 and the wheels carry all the weight.
    body->center = {0, 0.4f, 0};
    std::vector<WheelCollider*> wheels;
    for (int i = 0; i < 4; ++i) {
        // Wheels are children of the car and have no Rigidbody of their own; the one on the parent
        // carries them.
        GameObject* w = rt.CreateGameObject("Wheel" + std::to_string(i), &car->transform());
        w->transform().setLocalPosition({i % 2 ? 0.8f : -0.8f, 0, i < 2 ? 1.4f : -1.4f});
        auto* wc = w->AddComponent<WheelCollider>();
        wc->mass = 150;
        wc->radius = 0.5f;
        wc->suspensionDistance = 0.25f;
        wc->suspensionSpring = {45000, 2500, 0.5f};
        wheels.push_back(wc);
    }
    run(4);
    for (auto* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        // The layout is symmetric, so each wheel carries a quarter of the 2000 kg.
        EXPECT_NEAR(w->sprungMass(), 500, 1);
    }
    // At rest the suspension sits at its target: wheel top 0.5 + 0.125 of travel above the ground.
    EXPECT_NEAR(car->transform().position().y, 0.5f + 0.125f, 0.01f);
    EXPECT_LT(rb->velocity().magnitude(), 0.01f);
}

// The visible wheel's pose is kept while nothing it comes from changes (parked wheels are asked for it
// every frame): any such change must show at once, exactly as worked out afresh.
TEST_F(PhysicsFixture, TheVisibleWheelFollowsEveryChangeOfWhatItsPoseComesFrom) {
    ground();
    GameObject* car = rt.CreateGameObject("Car");
    car->transform().setPosition({0, 1.0f, 0});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 500;
    car->AddComponent<BoxCollider>()->size = {1.8f, 0.4f, 4};
    GameObject* w = rt.CreateGameObject("Wheel", &car->transform());
    w->transform().setLocalPosition({0.8f, 0, 1.4f});
    auto* wc = w->AddComponent<WheelCollider>();
    wc->radius = 0.5f;
    wc->suspensionDistance = 0.25f;
    wc->suspensionSpring = {45000, 2500, 0.5f};
    run(1);
    // Compares the component's pose with one taken straight from the simulation wheel. The
    // comparison is by bytes, without tolerance, so even a difference in the last bit or between 0
    // and -0 fails.
    const auto matchesAFreshPose = [&] {
        Vector3 p, freshP;
        Quaternion q, freshQ;
        wc->GetWorldPose(p, q);
        wc->simWheel()->getWorldPose(freshP, freshQ);
        return std::memcmp(&p, &freshP, sizeof p) == 0 && std::memcmp(&q, &freshQ, sizeof q) == 0;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in order on the same car and nothing is undone, so each starts from the state
    // the earlier ones left.
    const Case cases[] = {
        {"steering", [&] { wc->steerAngle = 20; }},
        {"suspension travel", [&] { wc->suspensionDistance = 0.3f; }},
        {"wheel centre",
         [&] {
             wc->center = {0, 0.1f, 0};
         }},
        {"body teleported",
         [&] {
             // Moves the simulation body directly, with no transform change and no frame in
             // between, so the wheel's pose has to notice the body itself.
             rb->simBody()->setPose({3, 1, 2}, Quaternion::Euler({0, 30, 0}));
         }},
        {"centre of mass",
         [&] {
             rb->setCenterOfMass({0, -0.3f, 0.2f});
         }},
        {"a step: spin and compression",
         [&] {
             // The torque needs a step to turn the wheel, so the frame is part of the change.
             wc->motorTorque = 300;
             rt.frame(0.02f);
         }},
        {"wheel moved on the body",
         [&] {
             w->transform().setLocalPosition({0.9f, 0.05f, 1.4f});
             rt.frame(0.02f);
         }},
    };
    for (const Case& c : cases) {
        // Besides checking the starting point, this asks for the pose just before the change, so a
        // kept pose exists that would be stale afterwards if the change went unnoticed.
        ASSERT_TRUE(matchesAFreshPose()) << "before: " << c.what;
        c.change();
        EXPECT_TRUE(matchesAFreshPose()) << c.what;
    }
}

// A joint told to take its connected anchor on connecting couples two bodies where they stand: the
// anchor it found is the one it holds, so neither body is pulled across the gap.
TEST_F(PhysicsFixture, JointTakesItsConnectedAnchorWhereTheBodiesStand) {
    // Gravity is off, so once the bodies are joined, any movement comes from the joint.
    auto floating = [&](const char* name, Vector3 at) {
        GameObject* o = rt.CreateGameObject(name);
        o->transform().setPosition(at);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->mass = 100;
        rb->useGravity = false;
        o->AddComponent<BoxCollider>()->size = {1, 1, 1};
        return rb;
    };
    Rigidbody* tractor = floating("Tractor", {0, 2, 0});
    Rigidbody* trailer = floating("Trailer", {0, 2, -6});
    auto* j = tractor->gameObject()->AddComponent<ConfigurableJoint>();
    j->anchor = {0, 0, -2.5f};
    j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
    j->autoConfigureConnectedAnchor = true;
    j->connectedBody = trailer;
    run(1);
    // The tractor's anchor is at world z = -2.5 and the trailer stands at -6, so the same point in
    // the trailer's space is -2.5 + 6 = 3.5.
    EXPECT_NEAR(j->connectedAnchor.z, 3.5f, 1e-3f);
    // The bodies start 6 m apart and must stay so. A connected anchor of zero would instead draw
    // the trailer's origin to the tractor's anchor, leaving 2.5 m.
    EXPECT_NEAR((trailer->transform().position() - tractor->transform().position()).magnitude(), 6.0f, 0.01f);
}

}  // namespace

// A terrain read from the generator's file: heights and layers as written, a body rests on it, and a
// damaged file or a path out of the content folder is reported with the reason.
TEST(TerrainFileLoad, TerrainFromFileCarriesHeightsAndLayersAndRefusesDamage) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "rodovia-terrainfile-test";
    std::filesystem::create_directories(dir);
    TerrainFileData d;
    d.resolutionX = 3;
    d.resolutionZ = 2;
    d.size = {20, 10, 10};
    // Two rows of three samples, 10 m apart along x. With size.y at 10 they stand for 1, 2 and 3
    // m, a ramp rising towards +x that is the same in both rows.
    d.heights = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f};  // fractions of size.y
    d.alphamapWidth = 2;
    d.alphamapHeight = 1;
    d.alphamapLayers = 2;
    // Two cells with two weights each: the half at low x is all layer 0, the half at high x all
    // layer 1.
    d.alphamaps = {1, 0, 0, 1};
    ASSERT_EQ(TerrainFile::write((dir / "t.rvt").string(), d), "");
    const std::vector<uint8_t> bytes = TerrainFile::encode(d);
    TerrainFileData back;
    std::string error;
    ASSERT_TRUE(TerrainFile::decode(bytes.data(), bytes.size(), back, error)) << error;
    EXPECT_EQ(back.heights, d.heights);
    EXPECT_EQ(back.alphamaps, d.alphamaps);
    // Tries every shorter length, from no bytes up to one missing, so a cut at any point must be
    // refused.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(TerrainFile::decode(bytes.data(), n, back, error)) << n;
    // The stream is a temporary, closed at the end of this statement, so the 40 bytes are in the
    // file before the scene is loaded.
    std::ofstream(dir / "cut.rvt", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 40);

    Runtime rt{Runtime::Options{dir.string(), 1}};
    rt.log().echo = false;
    registerPhysicsTypes(rt.types());
    auto errors = rt.loadSceneFromJson(Json::parse(R"({"objects":[
        {"name":"T","components":[{"type":"Terrain","terrainFile":"t.rvt"}]},
        {"name":"Cut","position":[0,-50,0],"components":[{"type":"Terrain","terrainFile":"cut.rvt"}]},
        {"name":"Out","position":[0,-60,0],"components":[{"type":"Terrain","terrainFile":"../t.rvt"}]},
        {"name":"Ball","position":[15,8,5],"components":[{"type":"Rigidbody"},{"type":"SphereCollider","radius":0.5}]}]})"),
                                       "T", "T.json");
    // The two bad terrain files don't count as scene errors: loading carries on, and they are
    // looked for in the log further down.
    ASSERT_TRUE(errors.empty());
    for (int i = 0; i < 150; ++i) rt.frame(0.02f);
    auto* t = rt.findByPath("T")->GetComponent<Terrain>();
    EXPECT_EQ(t->resolutionX, 3);
    // x = 15 is halfway between the samples at 10 (2 m) and 20 (3 m), so interpolation gives 2.5.
    EXPECT_NEAR(t->SampleHeight({15, 0, 5}), 2.5f, 1e-4f);
    EXPECT_EQ(t->dominantLayerAt({15, 0, 5}), 1);
    EXPECT_EQ(t->dominantLayerAt({5, 0, 5}), 0);
    const Vector3 ball = rt.findByPath("Ball")->transform().position();  // rolls down the slope, on it
    // The height is sampled under wherever the ball has rolled to. On a slope of 1 in 10, its
    // centre is about 0.5025 above the surface measured vertically, which the tolerance covers.
    EXPECT_NEAR(ball.y, t->SampleHeight(ball) + 0.5f, 0.06f);
    EXPECT_TRUE(rt.log().contains("Cut: Terrain.terrainFile: \"cut.rvt\": terrain file is 40 bytes",
                                  Log::Level::Error));
    EXPECT_TRUE(rt.log().contains("Out: Terrain.terrainFile: \"../t.rvt\": path", Log::Level::Error));
    std::filesystem::remove_all(dir);
}

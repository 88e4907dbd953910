// How a traffic car drives: along its lane through a junction, behind a slower car, up to a closed
// barrier and a real toll booth, and behind (then round) a truck standing in its lane; what happens when
// the truck runs into one; and how a broken lane file is reported.
#include <algorithm>

#include "TrafficFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/traffic/TrafficBarrier.h"
#include "game/economy/DescontaColisao.h"
#include "game/world/FloatingOrigin.h"

using namespace traffic_test;

namespace {

// Distance on the ground from `p` to the nearest lane segment.
float offLane(const engine::TrafficLanes& lanes, Vector3 p) {
    float best = 1e9f;
    for (int i = 0; i < lanes.size(); ++i)
        for (int n : lanes.node(i).next) {
            Vector3 a = lanes.node(i).position, b = lanes.node(n).position;
            a.y = b.y = p.y = 0;
            const Vector3 d = b - a;
            const float t = std::clamp(Vector3::Dot(p - a, d) / d.sqrMagnitude(), 0.0f, 1.0f);
            best = std::min(best, (a + d * t - p).magnitude());
        }
    return best;
}

float bumperGap(const engine::TrafficCar* ahead, const engine::TrafficCar* behind) {
    return (at(ahead) - at(behind)).magnitude() - ahead->halfLength - behind->halfLength;
}

TEST(TrafficLanesTest, ABrokenLaneFileIsRefusedNamingTheLaneAndPoint) {
    const struct {
        const char* doc;
        const char* error;
    } cases[] = {
        {R"([])", "expected an object with a \"lanes\" list"},
        {R"({"lanes": [{"points": [[0,0,0],[0,0,10]]}, {"speed": 50}]})",
         "lane 1: expected an object with a \"points\" list"},
        {R"({"lanes": [{"points": [[0,0,0],[0,0]]}]})", "lane 0, point 1: expected [x, y, z]"},
        {R"({"lanes": [{"points": [[0,0,0],[0,0,0.1]]}]})", "lane 0: needs at least two distinct points"},
        {R"({"lanes": [{"speed": -3, "points": [[0,0,0],[0,0,10]]}]})",
         "lane 0: \"speed\" must be a positive number (km/h)"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto lanes = engine::TrafficLanes::fromJson(Json::parse(c.doc), error);
        EXPECT_EQ(error, c.error) << c.doc;
        EXPECT_TRUE(lanes.empty());
    }
    std::string error;
    engine::TrafficLanes::load("/nonexistent/lanes.json", error);
    EXPECT_NE(error.find("/nonexistent/lanes.json: "), std::string::npos) << error;
}

TEST(TrafficLanesTest, LaneEndsOnOnePointAreJoinedIntoAJunction) {
    std::string error;
    const auto lanes = engine::TrafficLanes::fromJson(
        {{"lanes", Json::array({lane({-50, 0, 0}, {0, 0, 0}), lane({0, 0, 0}, {0, 0, 50}),
                                lane({0.2f, 0, 0.1f}, {50, 0, 0}), lane({0, 0, -50}, {0, 0, 0})})}},
        error);
    ASSERT_EQ(error, "");
    int junctions = 0;
    for (const auto& n : lanes.nodes()) junctions += n.junction ? 1 : 0;
    EXPECT_EQ(junctions, 1);
    const int j = lanes.nearestNode({0, 0, 0});
    EXPECT_EQ(lanes.node(j).next.size(), 2u);
    EXPECT_EQ(lanes.node(j).inCount, 2);
    EXPECT_NEAR(lanes.totalLength(), 200.0, 0.5);
}

class TrafficDrivingTest : public TrafficFixture {};

TEST_F(TrafficDrivingTest, CarsCrossAJunctionOneAtATimeAndSlowForTheTurn) {
    // West and south lanes meet at the origin and go on north and east.
    load({{"lanes", Json::array({lane({-150, 0, 0}, {0, 0, 0}), lane({0, 0, -150}, {0, 0, 0}),
                                 lane({0, 0, 0}, {0, 0, 400}), lane({0, 0, 0}, {400, 0, 0})})}});
    // The one from the west turns left to the north; the one from the south goes straight on.
    std::vector<int> west, south;
    for (int x = -70; x <= 0; x += 10) west.push_back(nodeAt({static_cast<float>(x), 0, 0}));
    for (int z = -70; z <= 0; z += 10) south.push_back(nodeAt({0, 0, static_cast<float>(z)}));
    west.push_back(nodeAt({0, 0, 10}));
    south.push_back(nodeAt({0, 0, 10}));
    auto* turning = traffic->spawnAt(nodeAt({-80, 0, 0}), 0, 12, west);
    auto* straight = traffic->spawnAt(nodeAt({0, 0, -80}), 0, 12, south);
    ASSERT_TRUE(turning && straight);
    EXPECT_EQ(turning->gameObject()->name, "TrafficCar1");
    EXPECT_EQ(turning->gameObject()->tag, "TrafficCar");
    float closest = 1e9f, worstOff = 0, turnSpeed = 1e9f;
    for (int i = 0; i < 60 * 25; ++i) {
        frames(1);
        closest = std::min(closest, (at(turning) - at(straight)).magnitude());
        worstOff = std::max(
            {worstOff, offLane(traffic->lanes(), at(turning)), offLane(traffic->lanes(), at(straight))});
        if (at(turning).magnitude() < 3) turnSpeed = std::min(turnSpeed, turning->speed);
    }
    EXPECT_GT(closest, 6.0f);  // never both in the junction
    EXPECT_LT(worstOff, 0.6f);
    EXPECT_LT(turnSpeed, 5.0f);  // a right-angle bend
    EXPECT_FALSE(turning->crashed || straight->crashed);
    // Both went on north, one behind the other.
    for (auto* c : {turning, straight}) {
        EXPECT_NEAR(at(c).x, 0, 0.6f);
        EXPECT_GT(at(c).z, 40);
    }
    EXPECT_EQ(traffic->collisions, 0);
}

TEST_F(TrafficDrivingTest, WhereLanesRunIntoTheRoadsMiddleCarsNeitherTurnBackNorMeet) {
    // As the map's lanes meet: each lane keeps to its side of the road and bends into the junction's
    // middle point, so a right turn is a sharp V and the way back south starts 4 m from the way in.
    auto path = [](std::initializer_list<Vector3> pts) {
        Json out = Json::array();
        for (const Vector3& p : pts) out.push_back({p.x, p.y, p.z});
        return Json{{"speed", 50}, {"points", out}};
    };
    const Vector3 o{0, 0, 0};
    load({{"lanes", Json::array({path({{2, 0, -200}, {2, 0, -100}, {2, 0, -4}, o}),
                                 path({o, {2, 0, 4}, {2, 0, 100}, {2, 0, 900}}),
                                 path({{-2, 0, 200}, {-2, 0, 100}, {-2, 0, 4}, o}),
                                 path({o, {-2, 0, -4}, {-2, 0, -100}, {-2, 0, -900}}),
                                 path({o, {4, 0, -2}, {100, 0, -2}, {900, 0, -2}}),
                                 path({{200, 0, 2}, {100, 0, 2}, {4, 0, 2}, o})})}});
    traffic->nearRadius = 0;  // lane positions only: what the lanes and the rules do, no bodies
    traffic->setAutomatic(false);
    std::vector<engine::TrafficCar*> cars;
    std::vector<Vector3> heading;
    for (float d : {40.0f, 70.0f, 100.0f, 130.0f, 160.0f})
        for (const Vector3& start : {Vector3{2, 0, -200}, Vector3{-2, 0, 200}, Vector3{200, 0, 2}}) {
            cars.push_back(traffic->spawnAt(nodeAt(start), 200 - d, 12));
            ASSERT_TRUE(cars.back());
            heading.push_back(traffic->laneDirection(*cars.back()));
        }
    int overlaps = 0, turnedBack = 0, through = 0;
    std::vector<bool> passed(cars.size());
    for (int i = 0; i < 60 * 120; ++i) {
        frames(1);
        for (size_t a = 0; a < cars.size(); ++a) {
            if (at(cars[a]).magnitude() < 3) passed[a] = true;
            if (Vector3::Dot(traffic->laneDirection(*cars[a]), heading[a]) < -0.9f) ++turnedBack;
            for (size_t b = a + 1; b < cars.size(); ++b) overlaps += overlap(*cars[a], *cars[b]) ? 1 : 0;
        }
    }
    for (size_t a = 0; a < cars.size(); ++a) through += passed[a] && at(cars[a]).magnitude() > 30 ? 1 : 0;
    EXPECT_EQ(turnedBack, 0);
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(through, 15);  // all went through, one at a time
}

TEST_F(TrafficDrivingTest, FarCarsOutOfSightAreLeftOutOfTheFarMeshAndCloseOnesAreDrawnInFull) {
    objects.push_back({{"name", "Eye"},
                       {"tag", "MainCamera"},
                       {"position", {0, 2, 0}},
                       {"components", Json::array({{{"type", "Camera"}, {"farClipPlane", 1000}}})}});
    objects[2]["components"][0]["carTemplates"] = {"traffic_hatch"};
    load({{"lanes", Json::array({lane({0, 0, -400}, {0, 0, 400})})}});
    traffic->nearRadius = 0;
    traffic->setAutomatic(false);
    auto* close = traffic->spawnAt(nodeAt({0, 0, 30}), 0, 0);
    auto* ahead = traffic->spawnAt(nodeAt({0, 0, 200}), 0, 0);
    auto* behind = traffic->spawnAt(nodeAt({0, 0, -200}), 0, 0);
    ASSERT_TRUE(close && ahead && behind && close->farMesh);
    frames(1);
    auto drawnAlone = [](const engine::TrafficCar* c) {
        return c->gameObject()->GetComponent<engine::MeshRenderer>()->enabled();
    };
    EXPECT_TRUE(drawnAlone(close));  // in full, with its glass and shadow
    EXPECT_FALSE(drawnAlone(ahead) || drawnAlone(behind));
    EXPECT_EQ(traffic->farDrawn, 1);  // the one ahead; the one behind is in no camera's sight
    const auto* batch =
        rt->findByPath("Traffic (far cars)")->GetComponent<engine::MeshFilter>()->sharedMesh();
    EXPECT_EQ(batch->vertexCount(), ahead->farMesh->vertexCount());
    // The far copy is the lighter one, in one submesh.
    EXPECT_LT(ahead->farMesh->vertexCount(), ahead->nearMesh->vertexCount() / 2);
    EXPECT_EQ(ahead->farMesh->subMeshCount(), 1);
    // The camera goes up to the car ahead: it leaves the far mesh for its own renderer, and the one it
    // left behind goes the other way.
    rt->findByPath("Eye")->transform().setPosition({0, 2, 185});
    frames(1);
    EXPECT_TRUE(drawnAlone(ahead));
    EXPECT_FALSE(drawnAlone(close));
    EXPECT_EQ(traffic->farDrawn, 0);
}

TEST_F(TrafficDrivingTest, WhenTheWorldShiftsBackTheLanesAndTheCarsGoWithIt) {
    objects.push_back({{"name", "Jogador"},
                       {"components", Json::array({{{"type", "FloatingOrigin"},
                                                    {"threshold", 500},
                                                    {"objects", {"Ground", "Centre", "Jogador"}}}})}});
    load({{"lanes", Json::array({lane({0, 0, -200}, {0, 0, 1200})})}});
    traffic->setAutomatic(false);
    auto* car = traffic->spawnAt(nodeAt({0, 0, 0}), 0, 10);
    ASSERT_TRUE(car && car->nearPlayer);
    frames(30);
    const Vector3 before = at(car);
    const float speed = car->body->velocity().z;
    rt->findByPath("Jogador")->transform().setPosition({0, 0, 600});
    frames(1);
    ASSERT_EQ(rt->findByPath("Jogador")->GetComponent<game::FloatingOrigin>()->shifts, 1);
    EXPECT_NEAR(at(car).z, before.z - 600 + speed / 60, 0.3f);
    EXPECT_NEAR(car->body->velocity().z, speed, 0.5f);
    EXPECT_NEAR(traffic->lanes().node(0).position.z, -800, 1e-3f);
    // It drives on along the moved lane, on the moved ground.
    frames(60);
    const Vector3 lanePoint = traffic->lanePosition(*car);
    EXPECT_FALSE(car->crashed);
    EXPECT_LT((at(car) - Vector3{lanePoint.x, at(car).y, lanePoint.z}).magnitude(), 0.5f);
    EXPECT_NEAR(at(car).y, 0, 0.3f);
}

TEST_F(TrafficDrivingTest, AFastCarKeepsItsGapBehindASlowerOne) {
    load({{"lanes", Json::array({lane({0, 0, -300}, {0, 0, 900}, 80)})}});
    auto* slow = traffic->spawnAt(nodeAt({0, 0, -200}), 0, 8);
    auto* fast = traffic->spawnAt(nodeAt({0, 0, -270}), 0, 20);
    slow->cruiseSpeed = 8;
    fast->cruiseSpeed = 20;
    float smallest = 1e9f;
    for (int i = 0; i < 60 * 40; ++i) {
        frames(1);
        smallest = std::min(smallest, bumperGap(slow, fast));
    }
    EXPECT_NEAR(fast->speed, 8.0f, 0.5f);
    EXPECT_GT(smallest, 8.0f);  // the standstill gap plus well over half a second at 8 m/s
    EXPECT_LT(bumperGap(slow, fast), 25.0f);
    EXPECT_LT(at(fast).z, at(slow).z);
}

TEST_F(TrafficDrivingTest, ACarWaitsAtAClosedBarrierAndGoesWhenItOpens) {
    objects.push_back({{"name", "Arm"}, {"position", {-2, 1, 100}}});
    objects.push_back({{"name", "Line"},
                       {"position", {0, 0, 100}},
                       {"components", Json::array({{{"type", "TrafficBarrier"}, {"barrier", "Arm"}}})}});
    load({{"lanes", Json::array({lane({0, 0, -100}, {0, 0, 400})})}});
    auto* car = traffic->spawnAt(nodeAt({0, 0, 0}), 0, 14);
    frames(60 * 15);
    EXPECT_LT(car->speed, 0.05f);
    EXPECT_TRUE(car->waiting);
    const float front = at(car).z + car->halfLength;
    EXPECT_LT(front, 100.0f);
    EXPECT_GT(front, 95.0f);
    rt->findByPath("Arm")->transform().setLocalEulerAngles({0, 0, 90});
    frames(60 * 5);
    EXPECT_GT(at(car).z, 110.0f);
    EXPECT_GT(car->speed, 5.0f);
}

TEST_F(TrafficDrivingTest, CarsPassARealTollBoothOneAtATime) {
    // The booth of the traffic lane: the car's arrival opens the arm, leaving through the exit closes it.
    objects.push_back(
        {{"name", "Booth"},
         {"components", Json::array({{{"type", "MepPedagio"},
                                      {"objBloqueio", "Booth/Bloqueio"},
                                      {"objetoPraRotacionar", "Booth/Cancela"}}})},
         {"children", Json::array({{{"name", "Bloqueio"}},
                                   {{"name", "Cancela"}, {"position", {-4, 1, 2.5}}},
                                   {{"name", "Linha"},
                                    {"position", {0, 0, 2.5}},
                                    {"components", Json::array({{{"type", "TrafficBarrier"},
                                                                 {"barrier", "Booth/Cancela"}}})}}})}});
    for (const auto& [name, z, type] : {std::tuple{"TrafficEnter", -9, "PedagioTrafficEnter"},
                                        std::tuple{"TrafficExit", 9, "PedagioTrafficExit"}})
        objects.push_back(
            {{"name", name},
             {"position", {0, 2, z}},
             {"components", Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {8, 4, 4}}},
                                         {{"type", type}, {"scriptPedagio", "Booth"}}})}});
    load({{"lanes", Json::array({lane({0, 0, -200}, {0, 0, 300})})}});
    auto* first = traffic->spawnAt(nodeAt({0, 0, -60}), 0, 12);
    auto* second = traffic->spawnAt(nodeAt({0, 0, -80}), 0, 12);
    const engine::Transform& arm = rt->findByPath("Booth/Cancela")->transform();
    float secondFront = -1e9f;
    float armWhileFirstAtLine = 0;
    for (int i = 0; i < 60 * 40; ++i) {
        frames(1);
        if (std::fabs(at(first).z) < 1) armWhileFirstAtLine = arm.localEulerAngles().z;
        // While the first is at the booth the second stays back, outside the arrival volume.
        if (at(first).z > -5 && at(first).z < 10)
            secondFront = std::max(secondFront, at(second).z + second->halfLength);
    }
    EXPECT_GT(armWhileFirstAtLine, 55.0f);
    EXPECT_LT(secondFront, -11.0f);
    EXPECT_GT(secondFront, -30.0f);
    EXPECT_GT(at(first).z, 40.0f);
    EXPECT_GT(at(second).z, 20.0f);
    EXPECT_EQ(traffic->collisions, 0);
    EXPECT_FALSE(first->crashed || second->crashed);
}

TEST_F(TrafficDrivingTest, ACarBrakesForATruckStandingInItsLaneThenGoesRoundIt) {
    objects.push_back({{"name", "Truck"},
                       {"tag", "Player"},
                       {"position", {0, 1.6, 100}},
                       {"components", Json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                                                   {{"type", "BoxCollider"}, {"size", {2.6, 3, 10}}}})}});
    load({{"lanes", Json::array({lane({0, 0, -100}, {0, 0, 400})})}});
    auto* car = traffic->spawnAt(nodeAt({0, 0, 0}), 0, 16);
    float stoppedFront = -1;
    for (int i = 0; i < 60 * 14 && stoppedFront < 0; ++i) {
        frames(1);
        if (car->speed < 0.05f && car->offset < 0.1f) stoppedFront = at(car).z + car->halfLength;
    }
    EXPECT_LT(stoppedFront, 95.0f - 1.0f);  // the truck's tail is at 95
    EXPECT_GT(stoppedFront, 85.0f);
    frames(60 * 20);
    EXPECT_GT(at(car).z, 110.0f);  // round it once it had waited and the other lane was clear
    EXPECT_EQ(traffic->collisions, 0);
    EXPECT_FALSE(car->crashed);
    frames(60 * 5);
    EXPECT_NEAR(at(car).x, 0.0f, 0.3f);  // and back in its lane
}

TEST_F(TrafficDrivingTest, ATruckThatRunsIntoACarKnocksItOffAndBothCountersCountIt) {
    objects.push_back({{"name", "Arm"}, {"position", {-2, 1, 60}}});
    objects.push_back({{"name", "Line"},
                       {"position", {0, 0, 60}},
                       {"components", Json::array({{{"type", "TrafficBarrier"}, {"barrier", "Arm"}}})}});
    objects.push_back(
        {{"name", "Truck"},
         {"tag", "Player"},
         {"position", {0, 1.6, -40}},
         {"components", Json::array({{{"type", "Rigidbody"}, {"mass", 15000}, {"useGravity", false}},
                                     {{"type", "BoxCollider"}, {"size", {2.6, 2.8, 10}}}})},
         {"children",
          Json::array(
              {{{"name", "ContadorColisoes"},
                {"components",
                 Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2.8, 3, 10.4}}},
                              {{"type", "DescontaColisão"}}})}}})}});
    load({{"lanes", Json::array({lane({0, 0, -100}, {0, 0, 400})})}});
    auto* car = traffic->spawnAt(nodeAt({0, 0, 50}), 0, 0);
    frames(60 * 8);  // waiting at the barrier
    ASSERT_LT(car->speed, 0.05f);
    rt->findByPath("Truck")->GetComponent<engine::Rigidbody>()->setVelocity({0, 0, 12});
    frames(60 * 10);
    EXPECT_TRUE(car->crashed);
    EXPECT_EQ(traffic->collisions, 1);
    EXPECT_EQ(car->collisions, 1);
    EXPECT_EQ(rt->findByPath("Truck/ContadorColisoes")->GetComponent<game::DescontaColisão>()->Colisoes, 1);
}

}  // namespace

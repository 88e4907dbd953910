// Traffic on the career map with a truck driven along the BR-153 by a scripted driver: cars spawn and
// are removed around the truck, none leaves its lane or sinks below the ground, and no two overlap. The
// suite runs a short stretch; RODOVIA_TRAFFIC_MINUTES=10 runs the long one and prints its counts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

#include "TrafficFixture.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Terrain.h"
#include "engine/traffic/TrafficCar.h"
#include "engine/traffic/TrafficManager.h"
#include "game/economy/DescontaColisao.h"
#include "game/registry/Registry.h"
#include "game/vehicle/RodoVehicleController.h"
#include "support/GameRuntime.h"

namespace {

using engine::TrafficCar;
using engine::Vector2;
using engine::Vector3;
using nlohmann::json;
using traffic_test::overlap;

// The BR-153 south to north and back, its lane pieces joined.
std::vector<Vector3> highway(const json& lanes) {
    // Builds one continuous path in two passes, way 0 out and way 1 back. A pass gathers its
    // pieces first and joins them afterwards, because the way back needs their order turned round
    // before the points are strung together.
    std::vector<Vector3> out;
    for (int way = 0; way < 2; ++way) {
        std::vector<std::vector<Vector3>> pieces;
        int k = 0;
        for (const json& l : lanes["lanes"]) {
            // This test comes before the count on the next line, so lanes of other roads don't
            // shift the pairing: pass 0 takes BR-153 pieces 0, 2, 4 and pass 1 takes 1, 3, 5.
            if (l["road"] != "BR-153") continue;
            if (k++ % 2 != way) continue;  // pieces come as ida, volta
            pieces.emplace_back();
            for (const json& p : l["points"]) pieces.back().push_back({p[0], p[1], p[2]});
        }
        // Only the order of the pieces is flipped, and the points inside each keep theirs: pieces
        // 1, 3, 5 are driven as 5, 3, 1.
        if (way) std::reverse(pieces.begin(), pieces.end());
        for (const auto& piece : pieces)
            for (const Vector3& v : piece)
                if (out.empty() || (out.back() - v).magnitude() > 0.5f) out.push_back(v);
    }
    // A point within 0.5 m of the last one kept was dropped, so pieces that meet at a shared point
    // leave no near-zero step in the path.
    return out;
}

TEST(TrafficOnTheMap, CarsStayOnTheirLanesAboveTheGroundAndApartAroundADrivingTruck) {
    const char* minutes = std::getenv("RODOVIA_TRAFFIC_MINUTES");
    // A value of 10 gives 600 s, about 18,000 frames at the step used below. Text that isn't a
    // number makes atof return 0, and then the loop runs no frame at all.
    const float duration = minutes ? std::atof(minutes) * 60.0f : 25.0f;
    std::ifstream in(RODOVIA_SOURCE_DIR "/content/generated/world/faixas.json");
    ASSERT_TRUE(in) << "the career map is generated at build time";
    const std::vector<Vector3> path = highway(json::parse(in));
    ASSERT_GT(path.size(), 100u);

    auto runtime = test_support::makeContentRuntime(11);
    engine::Runtime& rt = *runtime;
    // The overrides are added before loadSceneNow so that the scene comes up with them: traffic
    // centred on the truck, with a car count of 40.
    rt.addSceneOverride("MainControl:RodoSceneController.startingVehicleName", "DefaultsCar");
    rt.addSceneOverride("MainControl:RodoSceneController.disableVehicleByDistance", false);
    rt.addSceneOverride("Trafego:TrafficManager.center", "Truck");
    rt.addSceneOverride("Trafego:TrafficManager.carCount", 40);
    const auto errors = rt.loadSceneNow("Mapa");
    ASSERT_TRUE(errors.empty()) << errors.front();
    engine::GameObject* truck = rt.findByPath("Truck");
    auto* rodo = truck->GetComponent<game::RodoVehicleController>();
    auto* traffic = rt.findByPath("Trafego")->GetComponent<engine::TrafficManager>();
    const engine::Terrain* ground = engine::Terrain::activeTerrain();
    ASSERT_TRUE(rodo && traffic && ground);
    const Vector3 dir0 = path[3] - path[0];
    truck->transform().setPosition(path[0] + Vector3{0, 1.2f, 0});
    // The heading comes from the first and fourth points, and atan2(x, z) makes yaw 0 face +z: a
    // road running along +x gives atan2(1, 0), which is 90 degrees.
    truck->transform().setRotation(engine::Quaternion::Euler(0, std::atan2(dir0.x, dir0.z) * 57.2958f, 0));

    const float dt = 1.0f / 30.0f;
    size_t index = 0;
    float worstOffLane = 0, lowest = 1e9f;
    int overlaps = 0, mostCars = 0;
    // Holds each uncrashed car's distance from its lane as measured a frame ago. The pointers
    // serve only as keys and are never followed, since a car may have been removed by then.
    std::map<const TrafficCar*, float> offLane;
    for (float t = 0; t < duration && index + 3 < path.size(); t += dt) {
        // The scripted driver: steer for the lane point 14 m ahead, 50 km/h, slower in bends.
        const Vector3 p = truck->transform().position();
        auto off = [&](size_t i) { return Vector2(path[i].x - p.x, path[i].z - p.z).magnitude(); };
        // The search only goes forward and looks fewer than 30 points past the best one so far, so
        // the index never falls back and can't leap to a distant part of the path, such as the way
        // back beside this one.
        for (size_t i = index + 1; i < std::min(path.size(), index + 30); ++i)
            if (off(i) < off(index)) index = i;
        // Walks along the path until at least 14 m are covered. With points 10 m apart that takes
        // two steps, so the target lies 20 m on.
        size_t ahead = index;
        for (float along = 0; ahead + 1 < path.size() && along < 14; ++ahead)
            along += (path[ahead + 1] - path[ahead]).magnitude();
        Vector3 to = path[ahead] - p, f = truck->transform().forward();
        // Heights are dropped so that a slope doesn't count as a steering angle.
        to.y = f.y = 0;
        const float angle = Vector3::SignedAngle(f, to.normalized(), Vector3::up());
        const float wanted = std::fabs(angle) > 30 ? 12.0f : 50.0f;
        game::VehicleAISettings& ai = rodo->_AISettings;
        ai._enableTheUseOfAI = ai.AIIsActive = true;
        // Steering is proportional up to 20 degrees, so 5 degrees gives 0.25. Throttle on the next
        // line saturates at a gap of about 6.7 km/h, and going too fast makes it negative.
        ai._AIHorizontalInput = std::clamp(angle / 20.0f, -1.0f, 1.0f);
        ai._AIVerticalInput = std::clamp((wanted - rodo->KMh) * 0.15f, -1.0f, 1.0f);
        rt.frame(dt);

        // A car knocked off in this frame's last step is only marked so in the next one: a car's distance
        // from its lane counts once it is still on the lane a frame later.
        const auto& cars = traffic->cars();
        mostCars = std::max(mostCars, static_cast<int>(cars.size()));
        std::map<const TrafficCar*, float> now;
        for (size_t i = 0; i < cars.size(); ++i) {
            const TrafficCar& c = *cars[i];
            if (c.crashed) continue;
            if (auto it = offLane.find(&c); it != offLane.end())
                worstOffLane = std::max(worstOffLane, it->second);
            const Vector3 q = c.transform().position();
            const Vector3 lane = traffic->lanePosition(c);
            now[&c] = Vector2(q.x - lane.x, q.z - lane.z).magnitude();
            lowest = std::min(lowest, q.y - ground->SampleHeight(q));
            // Starting at i + 1 tests each pair once, and the 8 m distance check spares far pairs
            // the costlier footprint test.
            for (size_t j = i + 1; j < cars.size(); ++j)
                if (!cars[j]->crashed && (cars[j]->transform().position() - q).magnitude() < 8 &&
                    overlap(c, *cars[j])) {
                    // Only the first five overlaps are reported in detail, but all are counted for
                    // the check at the end.
                    if (overlaps++ < 5) {
                        const TrafficCar& other = *cars[j];
                        ADD_FAILURE() << c.gameObject()->name << " and " << other.gameObject()->name
                                      << " overlap at " << q.x << ", " << q.z << " after " << t << " s (near "
                                      << c.nearPlayer << other.nearPlayer << ", offset " << c.offset << " "
                                      << other.offset << ", speed " << c.speed << " " << other.speed
                                      << ", node " << c.node << " " << other.node << ")";
                    }
                }
        }
        // Replacing the whole map forgets cars that crashed or were removed during this frame.
        offLane = std::move(now);
    }
    const int counted = truck->GetComponentInChildren<game::DescontaColisão>(true)->Colisoes;
    std::printf(
        "traffic over %.0f s: %d spawned, %d removed, at most %d at once, %d hits (collision counter %d), "
        "%d knocked off, worst %.2f m from the lane, lowest %.2f m above the ground, %d overlaps\n",
        duration, traffic->carsSpawned, traffic->carsRemoved, mostCars, traffic->collisions, counted,
        traffic->carsKnockedOff, worstOffLane, lowest, overlaps);
    // With no cars the three limits below would pass on their starting values (0, 1e9 and 0), so
    // this count also proves that there was traffic to measure.
    EXPECT_GE(traffic->carsSpawned, 30);
    EXPECT_LT(worstOffLane, 2.6f);
    EXPECT_GT(lowest, -0.3f);
    EXPECT_EQ(overlaps, 0);
}

}  // namespace

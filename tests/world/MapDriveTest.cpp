// A drive on the career map: the truck, driven by the automatic driver along the generated lane centre
// lines, takes the BR-153 north through the toll plaza, turns onto the red-dirt Estrada Velha and follows
// it for kilometres. It must stay on the ground the whole way (no fall through the terrain) and keep
// moving (no wheel caught in a seam between road, plaza, junction and terrain). Through the plaza's
// player lane it pays the toll once.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Terrain.h"
#include "game/economy/DataGame.h"
#include "game/registry/Registry.h"
#include "game/vehicle/RodoVehicleController.h"
#include "support/GameRuntime.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using nlohmann::json;

// The ida (drawing-order) lane of a road, its pieces joined.
std::vector<Vector3> lane(const json& lanes, const std::string& road) {
    std::vector<Vector3> out;
    int k = 0;
    for (const json& l : lanes["lanes"]) {
        if (l["road"] != road) continue;
        if (k++ % 2) continue;  // pieces come as ida, volta
        for (const json& p : l["points"]) {
            const Vector3 v{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
            if (out.empty() || (out.back() - v).magnitude() > 0.5f) out.push_back(v);
        }
    }
    return out;
}

size_t nearest(const std::vector<Vector3>& path, const Vector2& p) {
    size_t best = 0;
    float bd = 1e30f;
    for (size_t i = 0; i < path.size(); ++i) {
        const float d = Vector2(path[i].x - p.x, path[i].z - p.y).magnitude();
        if (d < bd) bd = d, best = i;
    }
    return best;
}

TEST(CareerMapDrive, TruckDrivesTheHighwayAndADirtRoadWithoutFallingThroughOrCatching) {
    std::ifstream in(RODOVIA_SOURCE_DIR "/content/generated/world/faixas.json");
    ASSERT_TRUE(in) << "the career map is generated at build time";
    const json lanes = json::parse(in);
    // BR-153 from just past the refinery junction to the Estrada Velha junction, then the dirt road.
    std::vector<Vector3> br = lane(lanes, "BR-153"), velha = lane(lanes, "Estrada Velha");
    ASSERT_FALSE(br.empty());
    ASSERT_FALSE(velha.empty());
    std::vector<Vector3> path(br.begin() + static_cast<long>(nearest(br, {-290, -2150})),
                              br.begin() + static_cast<long>(nearest(br, {0, -800})));
    path.insert(path.end(), velha.begin(), velha.begin() + static_cast<long>(nearest(velha, {200, -2500})));
    double total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += (path[i] - path[i - 1]).magnitude();
    ASSERT_GT(total, 3000.0);

    auto runtime = test_support::makeContentRuntime(1);
    engine::Runtime& rt = *runtime;
    // The player takes the car, so the truck is free for the automatic driver.
    rt.addSceneOverride("MainControl:RodoSceneController.startingVehicleName", "DefaultsCar");
    rt.addSceneOverride("MainControl:RodoSceneController.disableVehicleByDistance", false);
    const auto errors = rt.loadSceneNow("Mapa");
    ASSERT_TRUE(errors.empty()) << errors.front();
    engine::GameObject* truck = rt.findByPath("Truck");
    ASSERT_NE(truck, nullptr);
    auto* rodo = truck->GetComponent<game::RodoVehicleController>();
    ASSERT_NE(rodo, nullptr);
    const engine::Terrain* ground = engine::Terrain::activeTerrain();
    ASSERT_NE(ground, nullptr);
    const Vector3 dir0 = path[3] - path[0];
    truck->transform().setPosition(path[0] + Vector3{0, 1.2f, 0});
    truck->transform().setRotation(engine::Quaternion::Euler(0, std::atan2(dir0.x, dir0.z) * 57.2958f, 0));

    const float balance = game::DataGame::Result;
    const float dt = 1.0f / 30.0f;
    size_t index = 0;
    float slowFor = 0, lowest = 1e9f, t = 0;
    double driven = 0;
    Vector3 last = truck->transform().position();
    while (index + 3 < path.size() && t < 420) {
        const Vector3 p = truck->transform().position();
        driven += Vector2(p.x - last.x, p.z - last.z).magnitude();
        last = p;
        // Follow the lane: steer for the point 14 m ahead of the nearest one.
        auto off = [&](size_t i) { return Vector2(path[i].x - p.x, path[i].z - p.z).magnitude(); };
        for (size_t i = index + 1; i < std::min(path.size(), index + 30); ++i)
            if (off(i) < off(index)) index = i;
        size_t ahead = index;
        float along = 0;
        while (ahead + 1 < path.size() && along < 14)
            along += (path[ahead + 1] - path[ahead]).magnitude(), ++ahead;
        Vector3 to = path[ahead] - p, f = truck->transform().forward();
        to.y = f.y = 0;
        const float angle = Vector3::SignedAngle(f, to.normalized(), Vector3::up());
        // Slow for the junction and the bends of the dirt road.
        float turn = 0;
        for (size_t k = index; k + 8 < std::min(path.size(), index + 40); k += 4) {
            Vector3 a = path[k + 4] - path[k], b = path[k + 8] - path[k + 4];
            a.y = b.y = 0;
            turn = std::max(turn, std::fabs(Vector3::SignedAngle(a, b, Vector3::up())));
        }
        const float wanted = turn > 60 ? 15.0f : turn > 25 ? 25.0f : turn > 10 ? 40.0f : 60.0f;
        game::VehicleAISettings& ai = rodo->_AISettings;
        ai._enableTheUseOfAI = true;
        ai.AIIsActive = true;
        ai._AIHorizontalInput = std::clamp(angle / 20.0f, -1.0f, 1.0f);
        ai._AIVerticalInput = std::clamp((wanted - rodo->KMh) * 0.15f, -1.0f, 1.0f);
        rt.frame(dt);
        t += dt;

        const float floor = ground->SampleHeight(p);
        lowest = std::min(lowest, p.y - floor);
        ASSERT_GT(p.y, floor - 0.5f) << "fell through the ground at " << p.x << ", " << p.z << " after "
                                     << driven << " m";
        ASSERT_LT(Vector2(path[index].x - p.x, path[index].z - p.z).magnitude(), 12.0f)
            << "left the road at " << p.x << ", " << p.z << " after " << driven << " m";
        slowFor = rodo->KMh < 5 && t > 15 ? slowFor + dt : 0;
        ASSERT_LT(slowFor, 4.0f) << "caught at " << p.x << ", " << p.z << " after " << driven << " m (engine "
                                 << rodo->theEngineIsRunning << ", gear " << rodo->currentGear << ", driver "
                                 << ai._AIisInControl << ", state " << static_cast<int>(rodo->_vehicleState)
                                 << ", input " << rodo->verticalInput << ")";
    }
    EXPECT_GE(index + 3, path.size()) << "reached " << driven << " m of " << total << " in " << t << " s";
    EXPECT_GT(driven, 3000.0);
    EXPECT_GT(lowest, -0.3f);
    EXPECT_FLOAT_EQ(game::DataGame::Result, balance - 80.0f);
}

}  // namespace

// Small traffic scenes: flat ground at y = 0, a traffic manager that makes no cars of its own, lanes
// given as point lines, and whatever a test adds. The centre object stands where the player would, so
// cars within `nearRadius` of it are physics bodies.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/traffic/TrafficCar.h"
#include "engine/traffic/TrafficManager.h"
#include "game/registry/Registry.h"
#include "support/GameRuntime.h"

namespace traffic_test {

using engine::Json;
using engine::Vector3;

// A lane of points every `step` metres from `a` to `b`.
inline Json lane(Vector3 a, Vector3 b, float speedKmh = 60, float step = 10) {
    Json pts = Json::array();
    const int n = std::max(1, static_cast<int>(std::round((b - a).magnitude() / step)));
    for (int i = 0; i <= n; ++i) {
        const Vector3 p = Vector3::LerpUnclamped(a, b, static_cast<float>(i) / n);
        pts.push_back({p.x, p.y, p.z});
    }
    return {{"speed", speedKmh}, {"points", pts}};
}

class TrafficFixture : public ::testing::Test {
  protected:
    std::unique_ptr<engine::Runtime> rt;
    Json objects = Json::array();
    engine::TrafficManager* traffic = nullptr;

    void SetUp() override {
        rt = test_support::makeContentRuntime(7);
        objects.push_back(
            {{"name", "Ground"},
             {"position", {0, -0.5, 0}},
             {"components", Json::array({{{"type", "BoxCollider"}, {"size", {2000, 1, 2000}}}})}});
        objects.push_back({{"name", "Centre"}, {"position", {0, 0, 0}}});
        objects.push_back({{"name", "Traffic"},
                           {"components", Json::array({{{"type", "TrafficManager"},
                                                        {"carCount", 0},
                                                        {"center", "Centre"},
                                                        {"nearRadius", 1000}}})}});
    }
    void load(const Json& lanes) {
        const auto errors =
            rt->loadSceneFromJson(Json{{"objects", objects}}, "TrafficTest", "TrafficTest.json");
        ASSERT_TRUE(errors.empty()) << errors.front();
        traffic = rt->findByPath("Traffic")->GetComponent<engine::TrafficManager>();
        std::string error;
        traffic->setLanes(engine::TrafficLanes::fromJson(lanes, error));
        ASSERT_EQ(error, "");
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->frame(1.0f / 60.0f);
    }
    // The car's node at a position (the lane point there).
    int nodeAt(Vector3 p) const {
        for (int i = 0; i < traffic->lanes().size(); ++i)
            if ((traffic->lanes().node(i).position - p).magnitude() < 0.1f) return i;
        ADD_FAILURE() << "no lane point at " << p.x << "," << p.y << "," << p.z;
        return -1;
    }
};

inline Vector3 at(const engine::TrafficCar* c) {
    return c->transform().position();
}

// Whether two cars' footprints overlap (separating axes of two rectangles on the ground).
inline bool overlap(const engine::TrafficCar& a, const engine::TrafficCar& b) {
    const engine::TrafficCar* cars[2] = {&a, &b};
    engine::Vector2 centre[2], axis[2][2];
    float half[2][2];
    for (int i = 0; i < 2; ++i) {
        const Vector3 p = cars[i]->transform().position(), f = cars[i]->transform().forward();
        centre[i] = {p.x, p.z};
        const engine::Vector2 fw = engine::Vector2(f.x, f.z).normalized();
        axis[i][0] = fw, axis[i][1] = {fw.y, -fw.x};
        half[i][0] = cars[i]->halfLength - 0.1f, half[i][1] = cars[i]->halfWidth - 0.1f;
    }
    const engine::Vector2 d = centre[1] - centre[0];
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k) {
            const engine::Vector2 n = axis[i][k];
            float r = 0;
            for (int j = 0; j < 2; ++j)
                r += half[j][0] * std::fabs(engine::Vector2::Dot(axis[j][0], n)) +
                     half[j][1] * std::fabs(engine::Vector2::Dot(axis[j][1], n));
            if (std::fabs(engine::Vector2::Dot(d, n)) > r) return false;
        }
    return true;
}

}  // namespace traffic_test

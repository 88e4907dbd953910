// Traffic measured beside its peers in one run: a frame of the Mapa scene at 1280×720 with 60 traffic
// cars around the player beside the same frame with no traffic (goal: at most 1.25 times it), and the
// simulation cost per car — far cars (moved on their lane, no physics) and near cars (physics bodies) on
// a ring road, each beside the same step with no cars, divided by the number of cars; and the far cars'
// cost when a camera sees them all (their copies built into one mesh every frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "engine/physics/PhysicsSystem.h"
#include "engine/traffic/TrafficManager.h"
#include "support/GameSession.h"

using namespace engine;

namespace {

using bench_support::secondsPerIteration;

// ---- the map's frame with and without traffic

double quietFrame = 0;

double mapFrame(benchmark::State& state, int cars) {
    bench_support::GameSession s("Mapa", true, [&](Runtime& rt) {
        rt.addSceneOverride("Trafego:TrafficManager.carCount", cars);
        rt.addSceneOverride("Trafego:TrafficManager.spawnRadius", 300.0f);
    });
    if (!s.ok) {
        state.SkipWithError("no GL context or no Mapa scene");
        return 0;
    }
    auto* traffic = s.rt->findByPath("Trafego")->GetComponent<TrafficManager>();
    // Until the traffic is full (cars are added a few at a time out of sight).
    for (int i = 0; i < (bench_support::smoke() ? 5 : 1800) && (i < 120 || traffic->activeCars < cars); ++i)
        s.frame();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) s.frame();
    const double per = secondsPerIteration(state, start);
    state.counters["cars"] = traffic->activeCars;
    state.counters["near"] = traffic->nearCars;
    state.counters["far_drawn"] = traffic->farDrawn;
    state.counters["fps"] = bench_support::rate(state);
    return per;
}

void BM_MapFrame_NoTraffic(benchmark::State& state) {
    quietFrame = mapFrame(state, 0);
}

void BM_MapFrame_60Cars(benchmark::State& state) {
    const double per = mapFrame(state, 60);
    if (quietFrame > 0) state.counters["x_no_traffic"] = per / quietFrame;
}

// ---- cost per car on a ring road

struct Ring {
    std::unique_ptr<Runtime> rt;
    TrafficManager* traffic = nullptr;

    Ring(int cars, bool near, bool seen = false) {
        Runtime::Options o;
        o.contentDir = RODOVIA_SOURCE_DIR "/content";
        o.seed = 1;
        rt = std::make_unique<Runtime>(o);
        rt->log().echo = false;
        game::registerGame(*rt, 320, 180, false);
        Json scene = {
            {"objects",
             Json::array(
                 {{{"name", "Ground"},
                   {"position", {0, -0.5, 0}},
                   {"components", Json::array({{{"type", "BoxCollider"}, {"size", {3000, 1, 3000}}}})}},
                  {{"name", "Centre"}},
                  {{"name", "Traffic"},
                   {"components", Json::array({{{"type", "TrafficManager"},
                                                {"carCount", 0},
                                                {"center", "Centre"},
                                                {"carTemplates", {"traffic_hatch", "traffic_sedan"}},
                                                {"nearRadius", near ? 5000 : 0}}})}}})}};
        if (seen)  // high over the ring looking down: every car in sight, so the far cars' mesh is built
            scene["objects"].push_back(
                {{"name", "Eye"},
                 {"tag", "MainCamera"},
                 {"position", {0, 600, 0}},
                 {"rotation", {90, 0, 0}},
                 {"components", Json::array({{{"type", "Camera"}, {"farClipPlane", 1000}}})}});
        rt->loadSceneFromJson(scene, "Ring", "Ring.json");
        traffic = rt->findByPath("Traffic")->GetComponent<TrafficManager>();
        // Both ways round a ring of 2 km.
        Json lanes = Json::array();
        for (int way = 0; way < 2; ++way) {
            Json pts = Json::array();
            const float r = way ? 318.0f : 322.0f;
            for (int i = 0; i <= 200; ++i) {
                const float a = (way ? -1.0f : 1.0f) * 6.2831853f * static_cast<float>(i % 200) / 200.0f;
                pts.push_back({r * std::cos(a), 0, r * std::sin(a)});
            }
            lanes.push_back({{"speed", 60}, {"points", pts}});
        }
        std::string error;
        traffic->setLanes(TrafficLanes::fromJson({{"lanes", lanes}}, error));
        rt->frame(1.0f / 60.0f);
        const int n = traffic->lanes().size();
        for (int i = 0; i < cars; ++i) traffic->spawnAt((i * n) / cars);
        for (int i = 0; i < 30; ++i) rt->frame(1.0f / 60.0f);
    }
    // One physics step of the traffic and the world, and the frame's drawing placement.
    void step() {
        const float dt = rt->time().fixedDeltaTime;
        traffic->onPhysicsStep();
        PhysicsSystem::of(*rt).onPhysicsStep(dt);
        traffic->onFrame();
    }
};

double ringEmpty = 0;

double ringStep(benchmark::State& state, int cars, bool near, bool seen = false) {
    Ring ring(cars, near, seen);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) ring.step();
    return secondsPerIteration(state, start);
}

void BM_RingStep_NoCars(benchmark::State& state) {
    ringEmpty = ringStep(state, 0, false);
}

void perCar(benchmark::State& state, bool near, bool seen = false) {
    const int cars = 60;
    const double per = ringStep(state, cars, near, seen);
    state.counters["us_per_car"] = (per - ringEmpty) * 1e6 / cars;
}

void BM_RingStep_60FarCars(benchmark::State& state) {
    perCar(state, false);
}

void BM_RingStep_60NearCars(benchmark::State& state) {
    perCar(state, true);
}

// Far cars in a camera's sight: their lighter copies go into the far cars' mesh every frame.
void BM_RingStep_60FarCarsInSight(benchmark::State& state) {
    perCar(state, false, true);
}

}  // namespace

BENCHMARK(BM_MapFrame_NoTraffic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapFrame_60Cars)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RingStep_NoCars)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RingStep_60FarCars)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RingStep_60NearCars)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RingStep_60FarCarsInSight)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();

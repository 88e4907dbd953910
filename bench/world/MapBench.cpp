// The career map measured beside its peers in one run: a frame of the Mapa scene at 1280×720 on this
// machine's GL (the default quality) beside an empty frame (one camera, nothing else); the load to the
// first drivable frame; the process's peak memory after it; the truck's physics step on the map beside
// the same truck's step on TestTrack. The frames are drawn at the quality level the game window starts at
// on this machine (so `taskset -c 0,1` measures the two-core level).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

#include "engine/gl/GlRenderer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderGlobals.h"
#include "game/vehicle/RodoVehicleController.h"
#include "support/GameSession.h"

using namespace engine;

namespace {

using bench_support::GameSession;
using bench_support::rate;
using bench_support::secondsPerIteration;

// CPU time of the whole process (every thread, the GL driver's drawing threads too): the work a frame
// costs, which on a shared machine swings less than the wall clock.
double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void machineQuality(Runtime&) {
    RenderGlobals::quality().setQualityLevel(QualitySettings::levelForThisMachine());
}

double emptyFrame = 0, emptyWork = 0, trackStep = 0;

void BM_EmptyFrame(benchmark::State& state) {
    GameSession s("", true, machineQuality);
    if (!s.ok) return state.SkipWithError("no GL context");
    const auto start = std::chrono::steady_clock::now();
    const double work = processSeconds();
    for (auto _ : state) s.frame();
    emptyFrame = secondsPerIteration(state, start);
    emptyWork = (processSeconds() - work) /
                static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] = rate(state);
    state.counters["cpu_ms"] = emptyWork * 1000;
}

void BM_MapFrame(benchmark::State& state) {
    GameSession s("Mapa", true, machineQuality);
    if (!s.ok) return state.SkipWithError("no GL context or no Mapa scene");
    for (int i = 0; i < 30; ++i) s.frame();  // chunks settle at their distance levels
    const auto start = std::chrono::steady_clock::now();
    const double work = processSeconds();
    for (auto _ : state) s.frame();
    const double per = secondsPerIteration(state, start);
    const double perWork = (processSeconds() - work) /
                           static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] = rate(state);
    if (emptyFrame > 0) state.counters["x_empty"] = per / emptyFrame;
    state.counters["cpu_ms"] = perWork * 1000;
    if (emptyWork > 0) state.counters["cpu_x_empty"] = perWork / emptyWork;
    state.counters["load_s"] = s.loadSeconds;
    // What the last frame drew (all cameras and the shadow map), to tell GL work from ours.
    if (auto* r = s.render->renderer()) {
        const auto& st = r->stats();
        state.counters["draws"] = st.drawCalls;
        state.counters["tris"] = static_cast<double>(st.triangles);
    }
    state.counters["peak_MB"] = bench_support::peakMegabytes();
}

// The truck's own physics work: its step hook and one step of the world it drives in.
double truckStep(const std::string& scene, benchmark::State& state) {
    GameSession s(scene, false);
    if (!s.ok) {
        state.SkipWithError("no scene");
        return 0;
    }
    auto* v = s.rt->findByPath("Truck")->GetComponent<game::RodoVehicleController>();
    for (int i = 0; i < 60; ++i) s.frame();
    const float dt = s.rt->time().fixedDeltaTime;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        v->onPhysicsStep();
        PhysicsSystem::of(*s.rt).onPhysicsStep(dt);
    }
    return secondsPerIteration(state, start);
}

void BM_TruckStep_TestTrack(benchmark::State& state) {
    trackStep = truckStep("TestTrack", state);
}

void BM_TruckStep_Mapa(benchmark::State& state) {
    const double per = truckStep("Mapa", state);
    if (trackStep > 0) state.counters["x_testtrack"] = per / trackStep;
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TruckStep_TestTrack)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TruckStep_Mapa)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();

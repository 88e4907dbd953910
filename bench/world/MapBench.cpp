// The career map measured beside its peers in one run: a frame of the Mapa scene at 1280×720 on this
// machine's GL (the default quality) beside an empty frame (one camera, nothing else); the load to the
// first drivable frame; the process's peak memory after it; the truck's physics step on the map beside
// the same truck's step on TestTrack.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/gl/GlContext.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/RenderSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "game/registry/Registry.h"
#include "game/vehicle/RodoVehicleController.h"

using namespace engine;

namespace {

bool smoke() {
    return std::getenv("RODOVIA_SMOKE") != nullptr;
}
int width() {
    return smoke() ? 320 : 1280;
}
int height() {
    return smoke() ? 180 : 720;
}

double peakMegabytes() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
        in.ignore(4096, '\n');
    }
    return 0;
}

// Kept for the whole process: unloading the GL driver before exit would turn its internal allocations
// into leak reports from a module the sanitizer can no longer name.
GlContext* sharedContext() {
    static GlContext* context = [] {
        std::string error;
        GlContextOptions g;
        g.width = width();
        g.height = height();
        return GlContext::create(g, error).release();
    }();
    return context;
}

// One game session: a runtime with the whole game, drawing into the offscreen context every frame.
struct Session {
    GlContext* context = nullptr;
    std::unique_ptr<Runtime> rt;
    double loadSeconds = 0;
    bool ok = false;

    explicit Session(const std::string& scene, bool draw) {
        Runtime::Options o;
        o.contentDir = RODOVIA_SOURCE_DIR "/content";
        o.seed = 1;
        rt = std::make_unique<Runtime>(o);
        rt->log().echo = false;
        game::registerGame(*rt, width(), height(), false);
        if (draw) {
            context = sharedContext();
            if (!context) return;
            RenderSystem::install(*rt, width(), height()).attachContext(context);
        }
        const auto start = std::chrono::steady_clock::now();
        if (scene.empty()) {
            GameObject* cam = rt->CreateGameObject("Camera");
            cam->AddComponent<Camera>();
        } else if (!rt->loadSceneNow(scene).empty()) {
            return;
        }
        frame();  // the first drivable frame
        loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ok = true;
    }
    ~Session() {
        if (rt && context) RenderSystem::install(*rt, width(), height()).attachContext(nullptr);
        rt.reset();
    }
    void frame() {
        rt->frame(1.0f / 60.0f);
        if (context) glFinish();
    }
};

double emptyFrame = 0, trackStep = 0;

void BM_EmptyFrame(benchmark::State& state) {
    Session s("", true);
    if (!s.ok) return state.SkipWithError("no GL context");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) s.frame();
    emptyFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                 static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MapFrame(benchmark::State& state) {
    Session s("Mapa", true);
    if (!s.ok) return state.SkipWithError("no GL context or no Mapa scene");
    for (int i = 0; i < 30; ++i) s.frame();  // chunks settle at their distance levels
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) s.frame();
    const double per = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                       static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (emptyFrame > 0) state.counters["x_empty"] = per / emptyFrame;
    state.counters["load_s"] = s.loadSeconds;
    // What the last frame drew (all cameras and the shadow map), to tell GL work from ours.
    if (auto* r = RenderSystem::install(*s.rt, width(), height()).renderer()) {
        const auto& st = r->stats();
        state.counters["draws"] = st.drawCalls;
        state.counters["tris"] = static_cast<double>(st.triangles);
    }
    state.counters["peak_MB"] = peakMegabytes();
}

// The truck's own physics work: its step hook and one step of the world it drives in.
double truckStep(const std::string& scene, benchmark::State& state) {
    Session s(scene, false);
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
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
           static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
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

// Frame rate of the dealership's eleven display models standing together in view (with sun shadows),
// beside the empty frame of the same scene without them (ground, sky and sun only), both drawn by the
// render system on this machine's GL at 1280×720. The goal: x_empty of the models' frame at most 2, that
// is at least half the empty frame's rate.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/gl/GlContext.h"
#include "engine/gl/RenderSystem.h"
#include "engine/render/RenderGlobals.h"
#include "engine/render/RenderTypes.h"

using namespace engine;

namespace {

const char* const kModels[] = {"van",        "leve",       "1313",       "toco",       "truck",     "bitruck",
                               "cavalo1933", "bicudo1938", "cavalo2546", "bicudo2651", "cavalo2862"};

struct Showroom {
    int width = std::getenv("RODOVIA_SMOKE") ? 320 : 1280;
    int height = std::getenv("RODOVIA_SMOKE") ? 180 : 720;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<GlContext> context;
    RenderSystem* system = nullptr;
    bool ok = false;

    std::vector<GameObject*> models;

    Showroom() {
        RenderGlobals::reset();
        Runtime::Options o;
        o.contentDir = std::string(RODOVIA_SOURCE_DIR) + "/content";
        rt = std::make_unique<Runtime>(o);
        rt->log().echo = false;
        registerRenderTypes(rt->types());
        system = &RenderSystem::install(*rt, width, height);
        GlContextOptions co;
        co.width = width;
        co.height = height;
        std::string error;
        context = GlContext::create(co, error);
        if (!context) return;
        Json objects = Json::array(
            {{{"name", "Camera"},
              {"position", {0, 8, -34}},
              {"rotation", {10, 0, 0}},
              {"components", {{{"type", "Camera"}, {"fieldOfView", 55}, {"farClipPlane", 1000}}}}},
             {{"name", "Sun"}, {"rotation", {50, 30, 0}}, {"components", {{{"type", "Light"}}}}},
             {{"name", "Ground"},
              {"scale", {40, 1, 40}},
              {"components",
               {{{"type", "MeshFilter"}, {"primitive", "Plane"}},
                {{"type", "MeshRenderer"}, {"materials", {{{"color", "#8A8F80"}}}}}}}}});
        for (int i = 0; i < 11; ++i)
            objects.push_back({{"name", std::string("Model") + std::to_string(i)},
                               {"template", std::string("display_") + kModels[i]},
                               {"position", {-33 + i * 6.6, 0, 0}},
                               {"rotation", {0, 205, 0}}});
        if (!rt->loadSceneFromJson(Json{{"objects", objects}}, "Showroom", "Showroom.json").empty()) return;
        rt->frame(1.0f / 60.0f);
        for (int i = 0; i < 11; ++i)
            if (GameObject* m = rt->Find("Model" + std::to_string(i))) models.push_back(m);
        context->makeCurrent();
        ok = models.size() == 11;
    }
    void showModels(bool on) {
        for (GameObject* m : models) m->SetActive(on);
        rt->frame(1.0f / 60.0f);
    }
    void draw() {
        system->renderToCurrentContext(width, height);
        glFinish();
    }
};

double emptyFrameSeconds = 0;

double timeFrames(benchmark::State& state, Showroom& s) {
    s.draw();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) s.draw();
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    return spent.count() / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// Kept for the whole process (never destroyed): unloading the GL driver before exit would turn its
// internal allocations into leak reports from a module the sanitizer can no longer name. One runtime
// serves both: the empty frame is the same scene with the models switched off.
Showroom& room() {
    static Showroom* r = new Showroom();
    return *r;
}

void BM_EmptyShowroom(benchmark::State& state) {
    Showroom& s = room();
    s.showModels(false);
    if (!s.ok) return state.SkipWithError("no GL context");
    emptyFrameSeconds = timeFrames(state, s);
}

void BM_ElevenDisplayModels(benchmark::State& state) {
    Showroom& s = room();
    s.showModels(true);
    if (!s.ok) return state.SkipWithError("no GL context");
    const double perFrame = timeFrames(state, s);
    if (emptyFrameSeconds > 0) state.counters["x_empty"] = perFrame / emptyFrameSeconds;
    if (const GlRenderer* r = s.system->renderer()) state.counters["drawCalls"] = r->stats().drawCalls;
}

}  // namespace

BENCHMARK(BM_EmptyShowroom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ElevenDisplayModels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();

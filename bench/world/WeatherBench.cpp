// The career map's frame in each weather, side by side in one run: sun (the floor), rain (the drops
// around the camera, lightning, the wet roads), night (lamp posts near the player lit, stars, the glow)
// and rain at night, at 1280×720 on this machine's GL at the default quality. Each frame is the whole
// game frame (simulation, particles, drawing). Reported as x_sun; the goal is at most 1.3 for each.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/gl/GlContext.h"
#include "engine/gl/RenderSystem.h"
#include "engine/render/RenderGlobals.h"
#include "game/registry/Registry.h"
#include "game/world/WeatherOperations.h"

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

// Kept for the whole process: unloading the GL driver before exit would turn its internal allocations
// into leak reports from a module the sanitizer can no longer name.
struct Map {
    GlContext* context = nullptr;
    std::unique_ptr<Runtime> rt;
    RenderSystem* system = nullptr;
    game::WeatherOperations weather;
    bool ok = false;

    Map() {
        std::string error;
        GlContextOptions g;
        g.width = width();
        g.height = height();
        context = GlContext::create(g, error).release();
        if (!context) return;
        Runtime::Options o;
        o.contentDir = RODOVIA_SOURCE_DIR "/content";
        o.seed = 1;
        rt = std::make_unique<Runtime>(o);
        rt->log().echo = false;
        game::registerGame(*rt, width(), height(), false);
        system = &RenderSystem::install(*rt, width(), height());
        system->attachContext(context);
        if (!rt->loadSceneNow("Mapa").empty()) return;
        frame();
        // The presets the HUD's weather menu runs, on the scene's own weather objects.
        auto obj = [&](const char* p) { return rt->findByPath(p); };
        auto light = [&](const char* p) { return obj(p) ? obj(p)->GetComponent<Light>() : nullptr; };
        weather.Chuva = obj("/Tempo/Chuva");
        weather.VidroMolhado = obj("/Truck/Clima/VidroMolhado");
        weather.LuzesNoite = obj("/Mapa/LuzesNoite");
        weather.LuzExterna = light("/Truck/Clima/LuzExterna");
        weather.LDia = light("/Sun");
        weather.LNoite = light("/Tempo/Lua");
        weather.LChuva = light("/Tempo/LuzChuva");
        weather.Camera1 = obj("/Main Camera")->GetComponent<PostProcessEffect>();
        weather.PistaMolhada = obj("/Mapa/EstradasMolhadas");
        weather.PistaSeca = obj("/Mapa/Estradas");
        weather.ParticulaAgua = obj("/Truck/Clima/ParticulaAgua");
        ok = weather.Chuva && weather.LuzesNoite && weather.LNoite && weather.PistaMolhada;
    }
    void frame() {
        rt->frame(1.0f / 60.0f);
        glFinish();
    }
};

Map& map() {
    static Map* m = new Map();
    return *m;
}

double sunFrame = 0;

double timeWeather(benchmark::State& state, game::WeatherOperations::Preset p) {
    Map& m = map();
    if (!m.ok) {
        state.SkipWithError("no GL context or no weather in Mapa");
        return 0;
    }
    m.weather.apply(p);
    for (int i = 0; i < 90; ++i) m.frame();  // the rain fills its disc, the lamps fade in
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) m.frame();
    const double per = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                       static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (const GlRenderer* r = m.system->renderer()) state.counters["drawCalls"] = r->stats().drawCalls;
    return per;
}

void BM_Sun(benchmark::State& state) {
    sunFrame = timeWeather(state, game::WeatherOperations::Preset::Sol);
}

void report(benchmark::State& state, double per) {
    if (sunFrame > 0 && per > 0) state.counters["x_sun"] = per / sunFrame;
}

void BM_Rain(benchmark::State& state) {
    report(state, timeWeather(state, game::WeatherOperations::Preset::Chuva));
}
void BM_Night(benchmark::State& state) {
    report(state, timeWeather(state, game::WeatherOperations::Preset::Noite));
}
void BM_NightRain(benchmark::State& state) {
    report(state, timeWeather(state, game::WeatherOperations::Preset::NoiteChuva));
}

}  // namespace

BENCHMARK(BM_Sun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Rain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Night)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NightRain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();

// The career map's frame in each weather, side by side in one run: sun (the floor), rain (the drops
// around the camera, lightning, the wet roads), night (lamp posts near the player lit, stars, the glow)
// and rain at night, at 1280×720 on this machine's GL at the default quality. Each frame is the whole
// game frame (simulation, particles, drawing). Reported as x_sun; the goal is at most 1.3 for each.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/gl/GlRenderer.h"
#include "engine/render/RenderGlobals.h"
#include "game/world/WeatherOperations.h"
#include "support/GameSession.h"

using namespace engine;

namespace {

using bench_support::GameSession;

// One map for all four presets, loaded once.
struct Map {
    GameSession session{"Mapa", true};
    game::WeatherOperations weather;
    bool ok = false;

    Map() {
        if (!session.ok) return;
        Runtime& rt = *session.rt;
        // The presets the HUD's weather menu runs, on the scene's own weather objects.
        auto obj = [&](const char* p) { return rt.findByPath(p); };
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
    void frame() { session.frame(); }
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
    const double per = bench_support::secondsPerIteration(state, start);
    state.counters["fps"] = bench_support::rate(state);
    if (const GlRenderer* r = m.session.render->renderer())
        state.counters["drawCalls"] = r->stats().drawCalls;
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

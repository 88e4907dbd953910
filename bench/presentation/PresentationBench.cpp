// The camera and gauge work of one vehicle per frame, each beside the same vehicle's physics work (its
// physics-step hook and one step of the physics world) measured in the same run: the "vs_physics" counter
// is the presentation work's time as a share of that physics work.
#include <benchmark/benchmark.h>

#include <chrono>

#include "PresentationFixture.h"
#include "engine/input/Image.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Text.h"
#include "game/presentation/RodoVSGauges.h"

using namespace engine;
using Kind = game::CameraTypeClass::RotType;

namespace {

// Builds one driven vehicle with a camera and a gauge panel, then exposes its physics and
// presentation work as two separate calls. Neither of them runs a whole frame, so other components
// stay out of the timings.
struct Scene : presentation_test::Fixture {
    game::RodoVehicleController* v = nullptr;
    game::RodoVSGauges* panel = nullptr;

    explicit Scene(Kind kind) {
        ground();
        wall("Wall", {0, 3, -6}, {8, 6, 0.5f});
        GameObject* canvas = rt.CreateGameObject("Gauges");
        // The canvas stays off while its tree is built and goes on only once the panel component
        // is added, so activation finds every named child in place.
        canvas->SetActive(false);
        GameObject* bg = rt.CreateGameObject("background", &canvas->transform());
        bg->AddComponent<RectTransform>();
        bg->AddComponent<Image>();
        for (const char* g : {"speed", "rpm", "fuel"}) {
            GameObject* dial = rt.CreateGameObject(g, &bg->transform());
            rt.CreateGameObject("pointer", &dial->transform())->AddComponent<Image>();
        }
        // A null parent puts the label straight under the background. Otherwise the label goes
        // under a dial from the loop above, so the dials must exist first: text("speed",
        // "mphText") makes background/speed/mphText.
        auto text = [&](const char* parent, const char* name) {
            Transform* p = parent ? bg->transform().Find(parent) : &bg->transform();
            rt.CreateGameObject(name, p)->AddComponent<Text>();
        };
        text(nullptr, "kmhText");
        text("speed", "mphText");
        text(nullptr, "rpmText");
        text("rpm", "gearText");
        text(nullptr, "damageText");
        text("rpm", "autoGearsText");
        rt.CreateGameObject("handBrake", &bg->transform())->AddComponent<Image>();
        rt.CreateGameObject("engine", &bg->transform())->AddComponent<Image>();
        panel = canvas->AddComponent<game::RodoVSGauges>();
        canvas->SetActive(true);
        v = vehicle([&](game::RodoVehicleController& c) {
            addCamera(c, kind,
                      kind == Kind::Cab_StyleCamera ? Vector3{0.4f, 1.2f, 0.5f} : Vector3{0, 3, -10});
            c._speedometer._speedometerModel1.canvas_Gauges = canvas;
        });
        v->EnterInVehicle(true);
        v->theEngineIsRunning = true;
        v->verticalInput = 0.5f;
        for (int i = 0; i < 120; ++i) rt.frame(kDt);  // settle on the ground, moving
    }
    void physicsWork() {
        v->onPhysicsStep();
        PhysicsSystem::of(rt).onPhysicsStep(rt.time().fixedDeltaTime);
    }
    // No physics step runs here, so repeated calls see the vehicle where the last step left it.
    // The component lookup is part of the measured work.
    void presentationWork() {
        cams(*v).CamerasManager();
        v->GetComponent<game::VehicleGauges>()->SpeedometerAndOthers();
        panel->onFrame();
    }
};

// Mean nanoseconds per call. One pair of clock reads surrounds the whole loop, which spreads their
// cost over n calls; n must be above zero because it divides the total.
double nsPer(int n, const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / n;
}

void BM_VehiclePhysicsStep(benchmark::State& state) {
    Scene s(Kind::FollowPlayer);
    for (auto _ : state) s.physicsWork();
}

void cameraAndGauges(benchmark::State& state, Kind kind) {
    Scene s(kind);
    // Setting the variable to any value, even an empty one, selects the short run.
    const int n = std::getenv("RODOVIA_SMOKE") ? 5 : 2000;
    // The baseline comes from this same scene before the timed loop, so both sides of the ratio
    // share one vehicle and one process.
    const double physics = nsPer(n, [&] { s.physicsWork(); });
    double spent = 0;
    int64_t count = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        s.presentationWork();
        spent += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++count;
    }
    // For example, 500 ns of presentation against 10000 ns of physics reports 0.05. With no
    // iterations or a zero baseline the counter is 0 instead of a division by zero.
    state.counters["vs_physics"] =
        count > 0 && physics > 0 ? (spent / static_cast<double>(count)) / physics : 0;
}

void BM_CamerasAndGauges_Chase(benchmark::State& s) {
    cameraAndGauges(s, Kind::FollowPlayer);
}
void BM_CamerasAndGauges_Orbit(benchmark::State& s) {
    cameraAndGauges(s, Kind::Orbital);
}
void BM_CamerasAndGauges_OrbitThatFollows(benchmark::State& s) {
    cameraAndGauges(s, Kind::OrbitalThatFollows);
}
void BM_CamerasAndGauges_Cab(benchmark::State& s) {
    cameraAndGauges(s, Kind::Cab_StyleCamera);
}

BENCHMARK(BM_VehiclePhysicsStep);
BENCHMARK(BM_CamerasAndGauges_Chase);
BENCHMARK(BM_CamerasAndGauges_Orbit);
BENCHMARK(BM_CamerasAndGauges_OrbitThatFollows);
BENCHMARK(BM_CamerasAndGauges_Cab);

}  // namespace

BENCHMARK_MAIN();

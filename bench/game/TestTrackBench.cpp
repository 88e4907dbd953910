// Whole headless frames of the TestTrack scene as the runner plays them (every system the game installs,
// 60 frames a second), with 1, 10, 100 and 300 trucks, parked or driven, beside a frame of an empty scene
// with the same systems (the floor); and loading TestTrack with that many trucks. The extra trucks are
// copies of the scene's own truck entry (template, presentation and effects), parked in rows on the apron.
// Before timing, every truck must stand on its four main wheels, and driven ones must be moving.
// After the table it prints the figures the frame budget is checked against.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/WheelCollider.h"
#include "game/registry/Registry.h"
#include "game/vehicle/RodoVehicleController.h"
#include "support/BenchSupport.h"

using namespace engine;
using game::RodoVehicleController;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using bench_support::contentDir;
using bench_support::smoke;

// TestTrack with `trucks` trucks in all: the scene's own and copies of its entry.
const Json& sceneWithTrucks(int trucks) {
    static std::map<int, Json> cache;
    auto it = cache.find(trucks);
    if (it != cache.end()) return it->second;
    std::ifstream in(contentDir() + "/scenes/TestTrack.json");
    Json scene = Json::parse(in);
    Json truck;
    for (const Json& o : scene["objects"])
        if (o.value("name", "") == "Truck") truck = o;
    for (int i = 1; i < trucks; ++i) {
        Json copy = truck;
        copy["name"] = "Truck " + std::to_string(i + 1);
        // Rows of 20 on the apron (x 20…280, z −100…300), facing north onto the field.
        copy["position"] = {40.0 + (i % 20) * 12.0, 1.15, -80.0 + (i / 20) * 24.0};
        scene["objects"].push_back(std::move(copy));
    }
    return cache.emplace(trucks, std::move(scene)).first->second;
}

std::unique_ptr<Runtime> makeRuntime() {
    Runtime::Options o;
    o.contentDir = contentDir();
    o.seed = 1;
    auto rt = std::make_unique<Runtime>(o);
    rt->log().echo = false;
    game::registerGame(*rt, 1280, 720, false);
    return rt;
}

struct Track {
    std::unique_ptr<Runtime> rt = makeRuntime();
    std::vector<RodoVehicleController*> trucks;
    std::string problem;

    Track(int count, bool driven) {
        auto errors = rt->loadSceneFromJson(sceneWithTrucks(count), "TestTrack", "TestTrack with trucks");
        if (!errors.empty()) {
            problem = errors.front();
            return;
        }
        rt->flushStarts();
        for (RodoVehicleController* v : rt->FindObjectsOfType<RodoVehicleController>())
            if (v->gameObject()->name.rfind("Truck", 0) == 0) trucks.push_back(v);
        if (static_cast<int>(trucks.size()) != count) {
            problem = "expected " + std::to_string(count) + " trucks, found " + std::to_string(trucks.size());
            return;
        }
        for (int i = 0; i < 60; ++i) rt->frame(kFrame);
        if (driven) {
            // The player's truck on the held throttle, the others as driven by someone else.
            if (Input* input = Input::instance()) input->setAxisOverride("Vertical", 0.7f);
            for (RodoVehicleController* v : trucks) {
                if (v->_vehicleState != RodoVehicleController::ControlState::isPlayer) {
                    v->_AISettings._enableTheUseOfAI = true;
                    v->_AISettings.AIIsActive = true;
                    v->_AISettings._AIVerticalInput = 0.7f;
                }
                v->handBrakeTrue = false;
            }
        }
        // Engines start after a second or so; give them time to pull away.
        for (int i = 0; i < 240; ++i) {
            if (driven && i % 30 == 0)
                for (RodoVehicleController* v : trucks)
                    if (!v->theEngineIsRunning) v->TryStartEngine();
            rt->frame(kFrame);
        }
        for (RodoVehicleController* v : trucks) {
            const auto& w = v->_wheels;
            for (const WheelCollider* c : {w.rightFrontWheel.wheelCollider, w.leftFrontWheel.wheelCollider,
                                           w.rightRearWheel.wheelCollider, w.leftRearWheel.wheelCollider})
                if (!c || !c->isGrounded()) {
                    problem = v->gameObject()->name + " is not on its wheels";
                    return;
                }
            if (driven && !(std::abs(v->KMh) > 3.0f)) {
                problem = v->gameObject()->name + " is not moving (" + std::to_string(v->KMh) + " km/h)";
                return;
            }
        }
    }
};

void BM_EmptySceneFrame(benchmark::State& state) {
    auto rt = makeRuntime();
    rt->loadSceneFromJson(Json{{"objects", Json::array()}}, "Empty", "empty scene");
    for (auto _ : state) rt->frame(kFrame);
    state.counters["simSecondsPerSecond"] =
        benchmark::Counter(kFrame * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void frames(benchmark::State& state, bool driven) {
    Track t(static_cast<int>(state.range(0)), driven);
    if (!t.problem.empty()) {
        state.SkipWithError(t.problem.c_str());
        return;
    }
    for (auto _ : state) t.rt->frame(kFrame);
    state.counters["trucks"] = static_cast<double>(state.range(0));
    // Parked trucks fall asleep and cost next to nothing; this shows how many did.
    int asleep = 0;
    for (RodoVehicleController* v : t.trucks) asleep += v->isAsleep() ? 1 : 0;
    state.counters["asleep"] = asleep;
    state.counters["simSecondsPerSecond"] =
        benchmark::Counter(kFrame * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TestTrackParked(benchmark::State& state) {
    frames(state, false);
}
void BM_TestTrackDriven(benchmark::State& state) {
    frames(state, true);
}

// The scene load itself (build, create, enable, start), without the systems' set-up.
void BM_LoadTestTrack(benchmark::State& state) {
    const Json& scene = sceneWithTrucks(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto rt = makeRuntime();
        auto start = std::chrono::steady_clock::now();
        rt->loadSceneFromJson(scene, "TestTrack", "TestTrack with trucks");
        rt->flushStarts();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["trucks"] = static_cast<double>(state.range(0));
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int n : smoke() ? std::vector<int>{1, 3} : std::vector<int>{1, 10, 100, 300}) b->Arg(n);
}

// Keeps each run's time per iteration (seconds) so the budget figures can be printed after the table.
class BudgetReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                seconds_[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    double get(const std::string& name) const {
        auto it = seconds_.find(name);
        return it == seconds_.end() ? -1 : it->second;
    }
    void printBudget() const {
        double empty = get("BM_EmptySceneFrame");
        double one = get("BM_TestTrackParked/1");
        if (one > 0) {
            std::printf(
                "TestTrack headless: %.0f simulated s per s (floor 250); empty scene %.0f; ratio %.2f\n",
                kFrame / one, empty > 0 ? kFrame / empty : 0.0, empty > 0 ? empty / one : 0.0);
        }
        for (const char* mode : {"Parked", "Driven"}) {
            std::string base = std::string("BM_TestTrack") + mode + "/";
            double t1 = get(base + "1");
            for (int n : {10, 100, 300}) {
                double tn = get(base + std::to_string(n));
                if (t1 > 0 && tn > 0)
                    std::printf("%s truck: %.1f us per frame each with %d (parked floor 10 us)\n", mode,
                                (tn - t1) / (n - 1) * 1e6, n);
            }
        }
        double l1 = get("BM_LoadTestTrack/1/manual_time"), l100 = get("BM_LoadTestTrack/100/manual_time"),
               l300 = get("BM_LoadTestTrack/300/manual_time");
        if (l300 > 0)
            std::printf(
                "load with 300 trucks: %.3f s (floor 0.5 s); per extra truck %.2f ms at 100, %.2f ms at "
                "300\n",
                l300, (l100 - l1) / 99 * 1e3, (l300 - l1) / 299 * 1e3);
    }

  private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_EmptySceneFrame", BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_TestTrackParked", BM_TestTrackParked)
        ->Apply(sizes)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_TestTrackDriven", BM_TestTrackDriven)
        ->Apply(sizes)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_LoadTestTrack", BM_LoadTestTrack)
        ->Apply(sizes)
        ->UseManualTime()
        ->Iterations(smoke() ? 1 : 2)
        ->Unit(benchmark::kMillisecond);
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printBudget();
    benchmark::Shutdown();
    return 0;
}

// Loading a scene file of N objects, each with a component that references the object before it and a
// child: the time per object must not grow with N. Beside it, parsing the same JSON text (the floor no
// loader can beat). Run with 50k, 100k and 200k objects and compare the per-object times.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Runtime.h"

namespace {

class Link : public engine::Component {
    RV_COMPONENT(Link)
  public:
    engine::GameObject* previous = nullptr;
    std::vector<engine::Transform*> children;
};
RV_DESCRIBE(Link) {
    RV_BASE(engine::Component);
    RV_FIELD(previous);
    RV_FIELD(children);
}

std::string sceneText(int n) {
    std::string s = R"({"objects":[)";
    for (int i = 0; i < n; ++i) {
        const std::string name = "O" + std::to_string(i);
        s += (i ? "," : "") + std::string(R"({"name":")") + name +
             R"(","components":[{"type":"Link","previous":")" + (i ? "O" + std::to_string(i - 1) : name) +
             R"(","children":[")" + name + R"(/C"]}],"children":[{"name":"C"}]})";
    }
    return s + "]}";
}

void BM_ParseSceneJson(benchmark::State& state) {
    const std::string text = sceneText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::Json::parse(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LoadScene(benchmark::State& state) {
    const engine::Json scene = engine::Json::parse(sceneText(static_cast<int>(state.range(0))));
    engine::Runtime rt({});
    rt.log().echo = false;
    rt.types().registerComponent<Link>("Link");
    for (auto _ : state) {
        auto errors = rt.loadSceneFromJson(scene, "Bench", "Bench.json");
        if (!errors.empty()) state.SkipWithError(errors[0].c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

int main(int argc, char** argv) {
    // The smoke run in CI only checks that it works, at sizes a sanitizer build loads quickly.
    const bool smoke = std::getenv("RODOVIA_SMOKE") != nullptr;
    for (int n : smoke ? std::vector<int>{500, 1000} : std::vector<int>{50000, 100000, 200000}) {
        benchmark::RegisterBenchmark("ParseSceneJson", BM_ParseSceneJson)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("LoadScene", BM_LoadScene)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Cost of gathering a scene's render components into a RenderFrame each frame, beside the floor of
// the same work done from a prepared list (world matrices and draw items for the same renderers, no
// component lookups). The scene is TestTrack-sized: a few hundred primitives, some parented.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderGather.h"
#include "engine/render/RenderGlobals.h"
#include "engine/render/RenderTypes.h"

using namespace engine;

namespace {

// Times RenderGather on a scene loaded from JSON, then a plain loop that fills the same kind of
// RenderFrame from pointers looked up beforehand. Scene builds and loads everything in its
// constructor, so setup stays outside both timed loops. The object count splits by four: 600 gives
// 150 parent boxes with three child parts each, and 40 gives 10. The gap between the two times is
// roughly what the component lookups cost.
int objectCount() {
    return std::getenv("RODOVIA_SMOKE") ? 40 : 600;
}

// The renderers are raw pointers found through rt, so they may be used only while this Scene is
// alive.
struct Scene {
    std::unique_ptr<Runtime> rt;
    std::vector<MeshRenderer*> renderers;
    RenderFrame frame;

    Scene() {
        RenderGlobals::reset();
        rt = std::make_unique<Runtime>(Runtime::Options{});
        rt->log().echo = false;
        registerRenderTypes(rt->types());
        Json objects = Json::array();
        for (int i = 0; i < objectCount() / 4; ++i) {
            // Boxes fill rows of 20 spaced 5 units apart: i = 47 lands in column 7 of row 2, at x
            // = 35, z = 10.
            Json parent = {{"name", "Box" + std::to_string(i)},
                           {"position", {i % 20 * 5.0, 0.5, i / 20 * 5.0}},
                           {"components",
                            {{{"type", "MeshFilter"}, {"primitive", "Cube"}},
                             {{"type", "MeshRenderer"}, {"materials", {{{"color", "#808080"}}}}}}}};
            Json children = Json::array();
            for (int c = 0; c < 3; ++c)
                children.push_back({{"name", "Part" + std::to_string(c)},
                                    {"position", {0, 1.0 + c, 0}},
                                    {"components",
                                     {{{"type", "MeshFilter"}, {"primitive", c == 1 ? "Cylinder" : "Cube"}},
                                      {{"type", "MeshRenderer"}, {"sharedMaterials", Json::array()}}}}});
            parent["children"] = children;
            objects.push_back(parent);
        }
        rt->loadSceneFromJson(Json{{"objects", objects}}, "Bench", "Bench.json");
        renderers = rt->FindObjectsOfType<MeshRenderer>();
    }
};

void BM_GatherComponents(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        RenderGather::gather(*s.rt, s.frame);
        benchmark::DoNotOptimize(s.frame.draws.data());
    }
    // Read after the last iteration. Both benchmarks report it, so a mismatch shows that they did
    // not handle the same number of items.
    state.counters["draws"] = static_cast<double>(s.frame.draws.size());
}
BENCHMARK(BM_GatherComponents)->Unit(benchmark::kMicrosecond);

// The floor: the same matrices and draw items from a list prepared once.
void BM_PreparedListFloor(benchmark::State& state) {
    Scene s;
    std::vector<std::pair<const Transform*, const Mesh*>> list;
    std::vector<const Material*> materials;
    for (MeshRenderer* r : s.renderers) {
        // The MeshFilter is used without a null check. That holds because the JSON gives one to
        // every object that has a MeshRenderer.
        list.emplace_back(&r->transform(), r->GetComponent<MeshFilter>()->sharedMesh());
        materials.push_back(r->sharedMaterial());
    }
    for (auto _ : state) {
        s.frame.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            DrawItem d;
            d.mesh = list[i].second;
            d.material = materials[i];
            // Computed inside the timed loop on purpose: the floor includes the matrix work and
            // leaves out only the lookups.
            d.world = list[i].first->localToWorldMatrix();
            s.frame.draws.push_back(d);
        }
        benchmark::DoNotOptimize(s.frame.draws.data());
    }
    state.counters["draws"] = static_cast<double>(s.frame.draws.size());
}
BENCHMARK(BM_PreparedListFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

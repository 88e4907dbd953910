// One frame of the runtime with 10,000 components, side by side with an empty frame (the floor) and with a
// plain loop over the same number of virtual calls (what the frame loop cannot beat).
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"

namespace {

class Ticker : public engine::Component {
    RV_COMPONENT(Ticker)
  public:
    float value = 0;
    void onPhysicsStep() override { value += 1.0f; }
    void onFrame() override { value *= 0.5f; }
    void onAfterFrame() override { value += 0.25f; }
};
RV_DESCRIBE(Ticker) {
    RV_BASE(engine::Component);
    RV_FIELD(value);
}

void BM_EmptyFrame(benchmark::State& state) {
    engine::Runtime rt({});
    for (auto _ : state) rt.frame(0.02f);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithComponents(benchmark::State& state) {
    engine::Runtime rt({});
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n / 10; ++i) {
        engine::GameObject* o = rt.CreateGameObject("O" + std::to_string(i));
        for (int k = 0; k < 10; ++k) o->AddComponent<Ticker>();
    }
    rt.frame(0.02f);
    for (auto _ : state) rt.frame(0.02f);  // one physics step, one frame
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000);

void BM_PlainVirtualCalls(benchmark::State& state) {
    engine::Runtime rt({});
    const int n = static_cast<int>(state.range(0));
    engine::GameObject* o = rt.CreateGameObject("O");
    std::vector<engine::Component*> list;
    for (int i = 0; i < n; ++i) list.push_back(o->AddComponent<Ticker>());
    for (auto _ : state) {
        for (auto* c : list) c->onPhysicsStep();
        for (auto* c : list) c->onFrame();
        for (auto* c : list) c->onAfterFrame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainVirtualCalls)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();

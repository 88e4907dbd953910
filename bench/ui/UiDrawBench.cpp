// The interface drawing of a screen of 100 widgets (panels, buttons with captions, texts, sliders, toggles
// and a filled gauge), side by side with the same frame with the screen switched off: the difference is
// what the widgets cost. Each iteration is one whole interface pass on the offscreen driver, finished on
// the GPU (glFinish), so it counts what the player waits for.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/window/GameWindow.h"

namespace {

using engine::Json;

// 100 widgets on a 10×10 grid, cycling through the kinds a game screen uses.
Json screen() {
    Json children = Json::array();
    int made = 0;
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 10; ++col, ++made) {
            float x = -540.0f + 120.0f * static_cast<float>(col),
                  y = 300.0f - 64.0f * static_cast<float>(row);
            Json rect = {{"type", "RectTransform"}, {"sizeDelta", {110, 52}}};
            Json o = {{"name", "W" + std::to_string(made)}, {"position", {x, y, 0}}};
            switch (made % 5) {
                case 0:
                    o["components"] = {
                        rect, {{"type", "Image"}, {"color", {0.1, 0.4, 0.8, 1}}}, {{"type", "Button"}}};
                    o["children"] = {
                        {{"name", "Rotulo"},
                         {"components",
                          {{{"type", "RectTransform"},
                            {"anchorMin", {0, 0}},
                            {"anchorMax", {1, 1}},
                            {"sizeDelta", {0, 0}}},
                           {{"type", "Text"}, {"text", "Começar"}, {"alignment", "MiddleCenter"}}}}}};
                    break;
                case 1:
                    o["components"] = {rect,
                                       {{"type", "Text"},
                                        {"text", "Frete: R$ 1.234,56 até São João"},
                                        {"fontSize", 16},
                                        {"alignment", "MiddleLeft"}}};
                    break;
                case 2:
                    o["components"] = {rect, {{"type", "Slider"}, {"maxValue", 10}, {"value", 4}}};
                    break;
                case 3:
                    o["components"] = {rect, {{"type", "Toggle"}, {"isOn", true}}};
                    break;
                default:
                    o["components"] = {rect,
                                       {{"type", "Image"},
                                        {"color", {0.9, 0.6, 0.1, 1}},
                                        {"imageType", "Filled"},
                                        {"fillMethod", "Radial360"},
                                        {"fillAmount", 0.7}}};
                    break;
            }
            children.push_back(o);
        }
    }
    return {{"objects",
             {{{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}}}},
               {"children", children}}}}};
}

struct Bench {
    std::unique_ptr<engine::GameWindow> window;
    std::unique_ptr<engine::Runtime> rt;
    engine::Input* input = nullptr;
    std::string error;

    Bench() {
        engine::WindowOptions o;
        o.visible = false;
        window = engine::GameWindow::create(o, error);
        if (!window) return;
        rt = std::make_unique<engine::Runtime>(engine::Runtime::Options{});
        rt->log().echo = false;
        input = &engine::installInput(*rt, window->pixelWidth(), window->pixelHeight());
        auto errors = rt->loadSceneFromJson(screen(), "Bench", "Bench.json");
        if (!errors.empty()) error = errors.front();
        rt->flushStarts();
        rt->frame(1.0f / 60);
    }
    ~Bench() {
        if (window) window->context().makeCurrent();
        rt.reset();
    }
    // Kept for the whole run: closing the last GL window unloads the driver, whose internal allocations
    // would then read as leaks the suppressions cannot name.
    static Bench& get() {
        static Bench* b = new Bench();
        return *b;
    }
};

void drawFrame(benchmark::State& state, bool widgets) {
    Bench& b = Bench::get();
    if (!b.window || !b.error.empty()) {
        state.SkipWithError(("no interface to draw: " + b.error).c_str());
        return;
    }
    b.rt->findByPath("Canvas", true)->SetActive(widgets);
    b.rt->frame(1.0f / 60);
    int drawn = 0;
    for (auto _ : state) {
        b.window->context().makeCurrent();
        glClearColor(0.53f, 0.72f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        b.window->drawInterface(b.input, nullptr);
        glFinish();
        drawn = b.window->uiRenderer().drawnWidgets();
    }
    state.counters["widgets"] = drawn;
}

void BM_InterfaceWith100Widgets(benchmark::State& state) {
    drawFrame(state, true);
}
void BM_SameFrameWithoutWidgets(benchmark::State& state) {
    drawFrame(state, false);
}
BENCHMARK(BM_InterfaceWith100Widgets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SameFrameWithoutWidgets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

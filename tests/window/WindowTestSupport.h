// A hidden offscreen game window shared by a test suite, a runtime with the input module, and helpers to
// push SDL events through the window's pump and read back what the interface drew.
#pragma once

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/window/GameWindow.h"
#include "engine/window/SdlInputBackend.h"
#include "support/KeepGlDriverLoaded.h"

namespace window_test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

class WindowFixture : public ::testing::Test {
  protected:
    static constexpr int W = 320;
    static constexpr int H = 240;

    static void SetUpTestSuite() {
        std::string error;
        engine::WindowOptions o;
        o.width = W;
        o.height = H;
        o.visible = false;
        window_ = engine::GameWindow::create(o, error).release();
        ASSERT_NE(window_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(window_, nullptr);
        ASSERT_EQ(window_->pixelWidth(), W);
        rt = std::make_unique<engine::Runtime>(engine::Runtime::Options{});
        rt->log().echo = false;
        input = &engine::installInput(*rt, W, H);
        backend = std::make_unique<engine::SdlInputBackend>(*input);
        backend->setWindowGeometry(window_->pointWidth(), window_->pointHeight(), W, H);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        backend.reset();
        rt.reset();
    }
    void load(const std::string& json) {
        auto errors = rt->loadSceneFromJson(engine::Json::parse(json), "S", "S.json");
        ASSERT_TRUE(errors.empty()) << errors.front();
        rt->flushStarts();
    }
    // One pass of the window loop: events, a frame, the interface over a black screen.
    void frame() {
        window_->pumpEvents(backend.get());
        rt->frame(1.0f / 60);
        window_->context().makeCurrent();
        glViewport(0, 0, W, H);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        window_->drawInterface(input, nullptr);
    }
    // A pixel of what was drawn, x and y from the bottom-left as the model counts them.
    static Rgba pixel(int x, int y) {
        unsigned char p[4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }
    // SDL mouse events at a model point (SDL counts from the top-left).
    static void pushMouseButton(float x, float y, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(static_cast<float>(H) - y);
        SDL_PushEvent(&e);
    }
    static void pushKey(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }

    static inline engine::GameWindow* window_ = nullptr;
    std::unique_ptr<engine::Runtime> rt;
    engine::Input* input = nullptr;
    std::unique_ptr<engine::SdlInputBackend> backend;
};

inline ::testing::AssertionResult near(Rgba got, Rgba want, int tolerance = 4) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

}  // namespace window_test

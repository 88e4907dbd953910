// The game's window: an SDL window with an OpenGL 3.3 context (GlContext), resizable and able to go
// fullscreen, with Dear ImGui set up on it to draw the interface and the frame-time overlay. It pumps SDL's
// events each frame: window-level ones (close, resize, F11 or Alt+Enter for fullscreen, F3 for the overlay)
// it handles itself, the rest go to the input backend.
#pragma once

#include <memory>
#include <string>

#include "engine/gl/GlContext.h"
#include "engine/window/FrameTimings.h"
#include "engine/window/UiRenderer.h"

struct ImGuiContext;

namespace engine {

class Input;
class SdlInputBackend;

struct WindowOptions {
    int width = 1280;  // points
    int height = 720;
    bool fullscreen = false;
    bool visible = true;
    std::string title = "Rodovia";
    std::string fontPath = UiRenderer::kDefaultFontPath;
};

// What one pump of the event queue asked for.
struct WindowEvents {
    bool quit = false;
    bool resized = false;
};

class GameWindow {
  public:
    // Null with the reason in `error` when there is no video driver, no display (SDL falling back to its
    // offscreen or dummy driver without SDL_VIDEODRIVER naming it) or no OpenGL 3.3.
    static std::unique_ptr<GameWindow> create(const WindowOptions& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    GlContext& context() { return *context_; }
    // The drawable size in pixels and the window's size in points.
    int pixelWidth() const;
    int pixelHeight() const;
    int pointWidth() const;
    int pointHeight() const;

    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    bool overlayShown() const { return overlay_; }
    void setOverlayShown(bool on) { overlay_ = on; }
    // Why the interface font fell back to ImGui's own, or empty.
    const std::string& fontWarning() const { return fontWarning_; }

    // Handles every queued SDL event: window events here, input through `input` (may be null).
    WindowEvents pumpEvents(SdlInputBackend* input);

    // Draws the interface of `input` (and the overlay when shown) over what is on the framebuffer.
    void drawInterface(Input* input, const FrameTimings* timings);
    void swap();
    UiRenderer& uiRenderer() { return *ui_; }

  private:
    GameWindow() = default;
    void drawOverlay(const FrameTimings& timings);

    std::unique_ptr<GlContext> context_;
    ImGuiContext* imgui_ = nullptr;
    std::unique_ptr<UiRenderer> ui_;
    std::string fontWarning_;
    bool fullscreen_ = false;
    bool overlay_ = false;
    bool backendsReady_ = false;
};

}  // namespace engine

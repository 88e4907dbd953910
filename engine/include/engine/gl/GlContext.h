// An OpenGL 3.3 core (or OpenGL ES 3.0) context on an SDL window. With SDL_VIDEODRIVER=offscreen
// the window is an EGL surface on the software rasteriser, so tests and the headless runner draw
// real frames with no display.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct GlContextOptions {
    int width = 1280;
    int height = 720;
    bool visible = false;  // false = hidden window (tests, headless runs)
    bool resizable = false;
    bool fullscreen = false;
    bool vsync = false;
    bool gles = false;  // OpenGL ES 3.0 instead of desktop 3.3 core
    std::string title = "Rodovia";
};

class GlContext {
  public:
    // Null on failure, with the reason in `error` (no video driver, no GL, wrong version, …).
    static std::unique_ptr<GlContext> create(const GlContextOptions& options, std::string& error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    void makeCurrent();
    void swapBuffers();
    // Size of the default framebuffer in pixels.
    int width() const;
    int height() const;
    // Resizes the window (the default framebuffer follows).
    void setSize(int width, int height, bool fullscreen);
    bool isGles() const { return gles_; }
    const std::string& rendererName() const { return renderer_; }
    const std::string& versionString() const { return version_; }

    SDL_Window* window() const { return window_; }
    void* nativeContext() const { return context_; }

  private:
    GlContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    std::string renderer_;
    std::string version_;
};

}  // namespace engine

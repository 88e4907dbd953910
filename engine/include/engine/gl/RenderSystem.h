// Draws the scene's render components with OpenGL. Whenever a frame is drawn it gathers the active
// cameras, lights and renderers into a RenderFrame and draws that: every frame end when a context is
// attached, or when the window's drawer or a screenshot asks. Headless runs gather nothing and create no
// GL at all unless a screenshot is asked for: then a hidden offscreen context is made on first use and
// the current frame is drawn into it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/gl/GlContext.h"
#include "engine/gl/GlRenderer.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class RenderSystem : public System {
  public:
    // Adds the render system to `runtime` once and sets the screen size cameras measure on. It also
    // starts the process-wide render settings afresh (a new session) and sends render warnings to the
    // runtime's log.
    static RenderSystem& install(Runtime& runtime, int screenWidth, int screenHeight);

    explicit RenderSystem(Runtime& runtime);
    ~RenderSystem() override;

    // Draws the current scene at `width`×`height` into a PNG file. Installs the system when the runtime
    // has none. False with the reason in `error` when no GL context can be made or the file cannot be
    // written.
    static bool screenshot(Runtime& runtime, const std::string& path, int width, int height,
                           std::string& error);

    // For the window: draw every frame into `context` (which the window owns and keeps alive until it
    // detaches it with null) and swap its buffers.
    void attachContext(GlContext* context);
    // Gathers the scene and draws it into the context current on this thread, `width`×`height`
    // pixels of its default framebuffer. Compiles the renderer's shaders on first use.
    RenderResult renderToCurrentContext(int width, int height);

    // Gathers the scene into frame() (done before every drawing).
    void gather();
    const RenderFrame& frame() const { return frame_; }
    // Null until something was drawn.
    GlRenderer* renderer() { return renderer_.get(); }

    void onFrameEnd() override;
    void onSceneUnloaded() override;

  private:
    RenderResult ensureRenderer();
    Runtime& runtime_;
    RenderFrame frame_;
    GlContext* ownContext_ = nullptr;  // the process's hidden one for screenshots
    GlContext* attached_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace engine

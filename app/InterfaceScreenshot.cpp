#include "InterfaceScreenshot.h"

#include <cstdlib>
#include <memory>

#include "engine/gl/GlRenderer.h"
#include "engine/gl/RenderSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/window/GameWindow.h"
#include "engine/window/SceneDrawer.h"

namespace app {

bool takeInterfaceScreenshot(engine::Runtime& rt, const std::string& path, std::string& error) {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (w < 1 || h < 1 || w > 8192 || h > 8192) {
        error = "screenshot size " + std::to_string(w) + "x" + std::to_string(h) + " is outside 1…8192";
        return false;
    }
    // One hidden window for the process, never closed, like the render system's own offscreen context:
    // closing it would unload the GL driver and leave its allocations behind as leaks of a module gone.
    static engine::GameWindow* window = nullptr;
    if (!window) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowOptions wo;
        wo.width = w;
        wo.height = h;
        wo.visible = false;
        window = engine::GameWindow::create(wo, error).release();
        if (!window) {
            error = "no window to draw the interface in: " + error;
            return false;
        }
    }
    window->context().makeCurrent();
    if (window->pixelWidth() != w || window->pixelHeight() != h) window->context().setSize(w, h, false);
    if (window->pixelWidth() != w || window->pixelHeight() != h) {
        error = "the hidden window is " + std::to_string(window->pixelWidth()) + "x" +
                std::to_string(window->pixelHeight()) + ", not the screen's " + std::to_string(w) + "x" +
                std::to_string(h);
        return false;
    }
    engine::RenderSystem* rs = rt.system<engine::RenderSystem>();
    if (!rs) rs = &engine::RenderSystem::install(rt, w, h);
    // Drawn exactly as the window draws a frame: the scene, then the interface over it.
    // Drawn exactly as the window draws a frame: the scene, then the interface over it. Attached for this
    // one drawing only, so the renderer's GPU objects are made, and let go, in the window's context.
    rs->attachContext(&window->context());
    engine::SceneDrawer drawer(rt);
    drawer.draw(w, h);
    window->drawInterface(rt.system<engine::Input>(), nullptr);
    bool ok = false;
    if (!drawer.problem().empty()) {
        error = drawer.problem();
    } else if (!rs->renderer()) {
        error = "the scene renderer did not start";
    } else if (engine::RenderResult r = rs->renderer()->writeScreenshot(path, w, h); !r) {
        error = r.message;
    } else {
        ok = true;
    }
    rs->attachContext(nullptr);
    return ok;
}

}  // namespace app

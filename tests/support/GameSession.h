// A whole game for a benchmark: a runtime with every game type and the content folder, a scene loaded
// (or an empty one with a camera, the floor to measure against), drawing into one offscreen GL context
// shared by the whole process, or not drawing at all. `load_s` is the time to the first drivable frame.
#pragma once

#include <GL/glew.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "engine/core/Runtime.h"
#include "engine/gl/GlContext.h"
#include "engine/gl/RenderSystem.h"
#include "engine/render/Camera.h"
#include "game/registry/Registry.h"

namespace bench_support {

// Kept for the whole process: unloading the GL driver before exit would turn its internal allocations
// into leak reports from a module the sanitizer can no longer name. Null when there is no GL here.
inline engine::GlContext* sharedContext() {
    static engine::GlContext* context = [] {
        std::string error;
        engine::GlContextOptions g;
        g.width = frameWidth();
        g.height = frameHeight();
        return engine::GlContext::create(g, error).release();
    }();
    return context;
}

struct GameSession {
    engine::GlContext* context = nullptr;
    std::unique_ptr<engine::Runtime> rt;
    engine::RenderSystem* render = nullptr;
    double loadSeconds = 0;
    bool ok = false;  // false: no GL context (when drawing) or the scene did not load

    // `beforeLoad` sees the runtime before the scene loads (scene overrides, say).
    GameSession(const std::string& scene, bool draw,
                const std::function<void(engine::Runtime&)>& beforeLoad = nullptr) {
        engine::Runtime::Options o;
        o.contentDir = contentDir();
        o.seed = 1;
        rt = std::make_unique<engine::Runtime>(o);
        rt->log().echo = false;
        game::registerGame(*rt, frameWidth(), frameHeight(), false);
        if (draw) {
            context = sharedContext();
            if (!context) return;
            render = &engine::RenderSystem::install(*rt, frameWidth(), frameHeight());
            render->attachContext(context);
        }
        if (beforeLoad) beforeLoad(*rt);
        const auto start = std::chrono::steady_clock::now();
        if (scene.empty()) {
            rt->CreateGameObject("Camera")->AddComponent<engine::Camera>();
        } else if (!rt->loadSceneNow(scene).empty()) {
            return;
        }
        frame();  // the first drivable frame
        loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ok = true;
    }
    ~GameSession() {
        if (render) render->attachContext(nullptr);
        rt.reset();
    }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // One game frame at 60 Hz, waiting for the GL to finish as a window's swap would.
    void frame() {
        rt->frame(1.0f / 60.0f);
        if (context) glFinish();
    }
};

}  // namespace bench_support

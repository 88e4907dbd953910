#include "engine/window/SceneDrawer.h"

#include <GL/glew.h>

#ifdef RODOVIA_WINDOW_HAVE_RENDER
#include "engine/gl/RenderSystem.h"
#endif
#ifdef RODOVIA_WINDOW_HAVE_AUDIO
#include "engine/audio/AudioSystem.h"
#endif

namespace engine {

void SceneDrawer::install(Runtime& runtime, int pixelWidth, int pixelHeight) {
#ifdef RODOVIA_WINDOW_HAVE_RENDER
    RenderSystem::install(runtime, pixelWidth, pixelHeight);
#else
    (void)pixelWidth;
    (void)pixelHeight;
#endif
#ifdef RODOVIA_WINDOW_HAVE_AUDIO
    // Without a sound card the audio system runs silently.
    AudioSystem::install(runtime, /*windowed=*/true);
#else
    (void)runtime;
#endif
}

bool SceneDrawer::hasRenderer() {
#ifdef RODOVIA_WINDOW_HAVE_RENDER
    return true;
#else
    return false;
#endif
}

void SceneDrawer::draw(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(kSkyColor.r, kSkyColor.g, kSkyColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
#ifdef RODOVIA_WINDOW_HAVE_RENDER
    if (!problem_.empty()) return;
    RenderSystem* rs = runtime_.system<RenderSystem>();
    if (!rs) return;
    RenderResult r = rs->renderToCurrentContext(width, height);
    if (!r) {
        problem_ = r.message;
        runtime_.log().error("the scene is not drawn: " + r.message);
    }
#else
    (void)runtime_;
#endif
}

}  // namespace engine

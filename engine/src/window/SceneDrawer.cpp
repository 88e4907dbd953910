/*
 * Installs the render and audio systems in a runtime and draws its scene into the current OpenGL
 * context, over a background cleared to the sky colour.
 */
#include "engine/window/SceneDrawer.h"

#include <GL/glew.h>

#include "engine/audio/AudioSystem.h"
#include "engine/gl/RenderSystem.h"

namespace engine {

void SceneDrawer::install(Runtime& runtime, int pixelWidth, int pixelHeight) {
    RenderSystem::install(runtime, pixelWidth, pixelHeight);
    // Without a sound card the audio system runs silently.
    AudioSystem::install(runtime, /*windowed=*/true);
}

void SceneDrawer::draw(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(kSkyColor.r, kSkyColor.g, kSkyColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // After one failure the frame is still cleared but rendering is not tried again, so the error
    // is logged once and not every frame.
    if (!problem_.empty()) return;
    RenderSystem* rs = runtime_.system<RenderSystem>();
    if (!rs) return;
    RenderResult r = rs->renderToCurrentContext(width, height);
    if (!r) {
        problem_ = r.message;
        runtime_.log().error("the scene is not drawn: " + r.message);
    }
}

}  // namespace engine

/*
 * Builds a randomly picked sky material and installs it in the render settings only after checking
 * that it is usable.
 */
#include "game/world/ChangeSkybox.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderGlobals.h"
#include "engine/render/Shader.h"

namespace game {

void ChangeSkybox::ChangeSB() {
    if (skybox.empty()) return;  // nothing to pick from: the sky stays
    const int i = runtime().random().Range(0, static_cast<int>(skybox.size()));
    std::string error;
    auto m = skybox[static_cast<size_t>(i)].build(runtime().options().contentDir, error);
    // A failed build or a shader of another kind leaves both the current sky and the number shown
    // as they were, so the two stay in step.
    if (!m || m->shader()->shading() != engine::ShadingModel::Sky) {
        runtime().log().error(gameObject()->path() + ": ChangeSkybox.skybox[" + std::to_string(i) +
                              "]: " + (error.empty() ? "not a sky material" : error));
        return;
    }
    engine::RenderGlobals::settings().skybox = std::move(m);
    if (skyboxNumber) skyboxNumber->text = std::to_string(i);
}

}  // namespace game

/*
 * Advances a texture offset after each frame and writes it to one shared material.
 */
#include "game/world/AguaMove.h"

#include "engine/core/Runtime.h"

namespace game {

void AguaMove::onCreate() {
    Rend = GetComponent<engine::MeshRenderer>();
}

void AguaMove::onAfterFrame() {
    // Runs before the checks, so the water keeps its pace while the renderer is off.
    uvOffset = uvOffset + uvAnimationRate * runtime().time().deltaTime;
    if (!Rend || !Rend->isActiveAndEnabled()) return;
    const auto& list = Rend->getMaterials();
    // The index comes from scene data and may not fit this renderer.
    if (materialIndex < 0 || materialIndex >= static_cast<int>(list.size())) return;
    if (engine::Material* m = list[static_cast<size_t>(materialIndex)].get())
        m->setTextureOffset("_MainTex", uvOffset);
}

}  // namespace game

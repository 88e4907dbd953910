/*
 * Makes its choice once, in onStart, so changing enableMirrors afterwards has no effect through
 * this code.
 */
#include "game/presentation/Mirrors.h"

#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void Mirrors::onStart() {
    if (enableMirrors) {
        for (engine::GameObject* cam : camerasArray)
            if (cam && runtime().isAlive(cam)) cam->SetActive(true);
        return;
    }
    if (!standardMaterial) {
        runtime().log().warning(gameObject()->path() +
                                ": Mirrors are off but 'standardMaterial' is empty; the mirror surfaces keep "
                                "their material.");
        return;
    }
    // Unset or destroyed entries are passed over silently; a live surface without a renderer is
    // logged and the loop goes on to the next one.
    for (engine::GameObject* mirror : mirrorsArray) {
        if (!mirror || !runtime().isAlive(mirror)) continue;
        if (auto* r = mirror->GetComponent<engine::MeshRenderer>())
            r->setSharedMaterial(standardMaterial->sharedMaterial());
        else
            runtime().log().warning(mirror->path() + ": a mirror surface without a MeshRenderer is skipped.");
    }
}

}  // namespace game

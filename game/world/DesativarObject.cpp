/*
 * Compares the two objects each frame and calls SetActive only when Objeto2's own switch differs.
 */
#include "game/world/DesativarObject.h"

#include "engine/core/GameObject.h"

namespace game {

void DesativarObject::onFrame() {
    if (!Objeto1 || !Objeto2) return;
    const bool show = !Objeto1->activeInHierarchy();
    if (Objeto2->activeSelf() != show) Objeto2->SetActive(show);
}

}  // namespace game

/*
 * Flips each icon separately, so they alternate only if the scene starts with exactly one enabled.
 */
#include "game/world/DesativarPorta.h"

#include "engine/input/Input.h"

namespace game {

void DesativarPorta::onFrame() {
    if (!engine::Input::GetKeyUp(engine::KeyCode::T)) return;
    for (engine::Image* icon : {PortaAberta, PortaFechada})
        if (icon) icon->setEnabled(!icon->enabled());
}

}  // namespace game

/*
 * Rewrites Lameiro's local scale from x, y and z each frame.
 */
#include "game/garage/ScaleControl.h"

namespace game {

void ScaleControl::onFrame() {
    if (Lameiro) Lameiro->transform().setLocalScale({x, y, z});
}

}  // namespace game

/*
 * Sets the shared fog flag through the graphics layer, holding no state.
 */
#include "game/ui/FogON.h"

#include "game/ui/GraphicsOutput.h"

namespace game {

void FogON::AtivaFOG() {
    graphics::setFog(true);
}

}  // namespace game

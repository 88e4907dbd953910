/*
 * Clears the shared fog flag through the graphics layer, holding no state.
 */
#include "game/ui/FogOFF.h"

#include "game/ui/GraphicsOutput.h"

namespace game {

void FogOFF::DesativaFOG() {
    graphics::setFog(false);
}

}  // namespace game

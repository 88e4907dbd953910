/*
 * Sets the frame-rate target once, as the component is created.
 */
#include "game/ui/ApllicationSet.h"

#include "game/ui/GraphicsOutput.h"

namespace game {

void ApllicationSet::onCreate() {
    graphics::setTargetFrameRate(999);
}

}  // namespace game

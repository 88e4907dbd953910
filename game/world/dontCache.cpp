/*
 * Looks the renderer up anew at each call, then disables it.
 */
#include "game/world/dontCache.h"

namespace game {

void dontCache::DontDoThis() {
    thissprite = GetComponent<engine::MeshRenderer>();
    if (thissprite) thissprite->setEnabled(false);
}

}  // namespace game

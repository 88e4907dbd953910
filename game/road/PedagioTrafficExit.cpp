/*
 * Forwards a traffic-lane collider's exit to vehicleLeft, or does nothing when scriptPedagio is
 * null.
 */
#include "game/road/PedagioTrafficExit.h"

#include "game/road/TollTags.h"

namespace game {

void PedagioTrafficExit::onTriggerExit(engine::Collider* other) {
    if (scriptPedagio && toll::tagged(other, toll::kTrafficLane)) scriptPedagio->vehicleLeft();
}

}  // namespace game

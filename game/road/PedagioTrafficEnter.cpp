/*
 * Forwards a traffic-lane collider's entry to vehicleArrived, or does nothing when scriptPedagio
 * is null.
 */
#include "game/road/PedagioTrafficEnter.h"

#include "game/road/TollTags.h"

namespace game {

void PedagioTrafficEnter::onTriggerEnter(engine::Collider* other) {
    if (scriptPedagio && toll::tagged(other, toll::kTrafficLane)) scriptPedagio->vehicleArrived();
}

}  // namespace game

/*
 * Forwards the exit of a collider with a booth-exit tag to vehicleLeft.
 */
#include "game/road/MepPedagioSaida.h"

#include "game/road/TollTags.h"

namespace game {

void MepPedagioSaida::onTriggerExit(engine::Collider* other) {
    if (scriptPedagio && toll::tagged(other, toll::kBoothExit)) scriptPedagio->vehicleLeft();
}

}  // namespace game

/*
 * Registers the two vehicle components under strings that repeat their class names; renaming a
 * class alone leaves its registered name unchanged.
 */
#include "game/vehicle/VehicleTypes.h"

#include "game/vehicle/RodoAIFollowTargetExample.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

void registerVehicleTypes(engine::TypeRegistry& registry) {
    registry.registerComponent<RodoVehicleController>("RodoVehicleController");
    registry.registerComponent<RodoAIFollowTargetExample>("RodoAIFollowTargetExample");
}

}  // namespace game

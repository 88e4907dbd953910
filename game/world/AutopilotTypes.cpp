/*
 * Adds RouteAutopilot to the type registry under the name "RouteAutopilot".
 */
#include "game/world/AutopilotTypes.h"

#include "game/world/RouteAutopilot.h"

namespace game {

void registerAutopilotTypes(engine::TypeRegistry& registry) {
    registry.registerComponent<RouteAutopilot>("RouteAutopilot");
}

}  // namespace game

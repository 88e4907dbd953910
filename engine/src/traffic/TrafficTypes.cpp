/*
 * Registers the traffic components with the type registry, each under a name equal to its class
 * name, so they can be identified by that text.
 */
#include "engine/traffic/TrafficTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/traffic/TrafficBarrier.h"
#include "engine/traffic/TrafficCar.h"
#include "engine/traffic/TrafficManager.h"

namespace engine {

void registerTrafficTypes(TypeRegistry& registry) {
    registry.registerComponent<TrafficManager>("TrafficManager");
    registry.registerComponent<TrafficCar>("TrafficCar");
    registry.registerComponent<TrafficBarrier>("TrafficBarrier");
}

}  // namespace engine

// Registers every component type of the vehicle simulation with the runtime's type registry.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void registerVehicleTypes(engine::TypeRegistry& registry);

}  // namespace game

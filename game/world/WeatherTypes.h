// Registers the weather, day-and-night, map-light and water components with a runtime's type registry.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void registerWeatherTypes(engine::TypeRegistry& registry);

}  // namespace game

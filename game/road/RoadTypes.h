// Registers the components of the road's charges and services: toll booths and gates, the charging
// zone, speed cameras, fuel pumps and the ferry landing.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void registerRoadTypes(engine::TypeRegistry& registry);

}  // namespace game

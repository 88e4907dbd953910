// Registers the freight components: the zone panel, the four freight variants and the trailer
// components.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void registerFreightTypes(engine::TypeRegistry& registry);

}  // namespace game

// Registers the GPS and minimap components with a runtime's type registry.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void registerWorldTypes(engine::TypeRegistry& registry);

}  // namespace game

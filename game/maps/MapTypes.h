// Registers the custom-map components (the OBJ map screen and the shipped OBJ map) with a runtime's type
// registry, together with the render components their scenes are made of.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void registerMapTypes(engine::TypeRegistry& registry);

}  // namespace game

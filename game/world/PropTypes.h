// Registers the world's trigger zones, props and scene utilities.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void registerPropTypes(engine::TypeRegistry& registry);

}  // namespace game

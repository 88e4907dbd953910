// Registers the automatic driver of scripted runs.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void registerAutopilotTypes(engine::TypeRegistry& registry);

}  // namespace game

// Registers the advertising placements, their house panels and the prize wheel, and installs the
// advertising service.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

void registerRewardTypes(engine::TypeRegistry& registry);
void installRewardServices(engine::Runtime& runtime);

}  // namespace game

// Registers the player-profile components: the name and company screens, the sex choice, the screens
// that apply it, and the typewriter text.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void registerUiTypes(engine::TypeRegistry& registry);

}  // namespace game

// Registers the driving HUD's components: the vehicle functions panel, the top layouts and the
// free-look camera.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void registerHudTypes(engine::TypeRegistry& registry);

}  // namespace game

// Registers the driving HUD's components: the vehicle functions panel and the top layouts.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void registerHudTypes(engine::TypeRegistry& registry);

}  // namespace game

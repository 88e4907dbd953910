// Registers the scene-control components (scene controller, vehicle switch buttons, input scheme buttons,
// touch controls and the on-foot player).
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void registerSceneTypes(engine::TypeRegistry& registry);

}  // namespace game

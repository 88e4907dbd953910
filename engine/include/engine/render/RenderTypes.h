// Registers the render components and the static records "static:RenderSettings.…" and
// "static:QualitySettings.…" with a runtime's type registry.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace engine {

void registerRenderTypes(TypeRegistry& registry);

}  // namespace engine

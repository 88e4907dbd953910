// Registers the animation components with a type registry, so scene files, --watch and --set can use them.
#pragma once

namespace engine {

class TypeRegistry;

void registerAnimTypes(TypeRegistry& registry);

}  // namespace engine

// Registers the traffic components with a type registry, so scene files, --watch and --set can use them.
#pragma once

namespace engine {

class TypeRegistry;

void registerTrafficTypes(TypeRegistry& registry);

}  // namespace engine

/*
 * Looks up registered component types and static entries by name; an unknown name gives null, and
 * findStatic points into the registry's own map.
 */
#include "engine/core/TypeRegistry.h"

namespace engine {

const TypeInfo* TypeRegistry::component(std::string_view name) const {
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : it->second;
}

const TypeRegistry::Static* TypeRegistry::findStatic(std::string_view name) const {
    auto it = statics_.find(name);
    return it == statics_.end() ? nullptr : &it->second;
}

}  // namespace engine

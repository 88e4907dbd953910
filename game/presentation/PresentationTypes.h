// Registers the vehicle presentation components (cameras, gauges, mirrors, springs, the driver's hands)
// and the animation components they use with a type registry.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void registerPresentationTypes(engine::TypeRegistry& registry);

}  // namespace game

// Registers the vehicle's lights, sounds, smoke and dust, dents and tyre marks, the stand-alone
// indicator lamps and the layered-engine-sound bridges with a type registry.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void registerPresentationEffectsTypes(engine::TypeRegistry& registry);

}  // namespace game

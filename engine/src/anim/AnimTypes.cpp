/*
 * Registers the Animator component with the given type registry under the name "Animator".
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerAnimTypes(TypeRegistry& registry) {
    registry.registerComponent<Animator>("Animator");
}

}  // namespace engine

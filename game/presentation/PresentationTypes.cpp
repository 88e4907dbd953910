/*
 * Links the vehicle's view, gauge and cab component classes to names in a type registry supplied
 * by the caller, together with the engine's animation types.
 */
#include "game/presentation/PresentationTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/core/TypeRegistry.h"
#include "game/presentation/Mirrors.h"
#include "game/presentation/RodoVSGauges.h"
#include "game/presentation/RodoVSSuspensionSpringMesh.h"
#include "game/presentation/SimpleChaseView.h"
#include "game/presentation/System_Mao.h"
#include "game/presentation/VehicleCameras.h"
#include "game/presentation/VehicleGauges.h"

namespace game {

void registerPresentationTypes(engine::TypeRegistry& registry) {
    // The animation types come in through the engine's own function, so a caller that wants these
    // components does not have to list the animation classes itself.
    engine::registerAnimTypes(registry);
    registry.registerComponent<VehicleCameras>("VehicleCameras");
    registry.registerComponent<VehicleGauges>("VehicleGauges");
    registry.registerComponent<RodoVSGauges>("RodoVSGauges");
    registry.registerComponent<RodoVSSuspensionSpringMesh>("RodoVSSuspensionSpringMesh");
    registry.registerComponent<Mirrors>("Mirrors");
    registry.registerComponent<System_Mao>("System_Mao");
    registry.registerComponent<SimpleChaseView>("SimpleChaseView");
}

}  // namespace game

/*
 * Links component classes for vehicle effects to the names under which a type registry knows them.
 * The caller supplies the registry and nothing is kept here, so the function's only effect is on
 * that registry.
 */
#include "game/presentation/PresentationEffectsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/presentation/EngineSoundBridge.h"
#include "game/presentation/Luzes.h"
#include "game/presentation/LuzesCarreta.h"
#include "game/presentation/RodoV_Camera_RES.h"
#include "game/presentation/RodoV_RES.h"
#include "game/presentation/RodoV_RES_mob.h"
#include "game/presentation/VehicleDamage.h"
#include "game/presentation/VehicleLights.h"
#include "game/presentation/VehicleParticles.h"
#include "game/presentation/VehicleSkidMarks.h"
#include "game/presentation/VehicleSounds.h"

namespace game {

// The name is a separate string, so renaming a class leaves its registered name unchanged until
// the string is edited too.
void registerPresentationEffectsTypes(engine::TypeRegistry& registry) {
    registry.registerComponent<VehicleLights>("VehicleLights");
    registry.registerComponent<VehicleSounds>("VehicleSounds");
    registry.registerComponent<VehicleParticles>("VehicleParticles");
    registry.registerComponent<VehicleDamage>("VehicleDamage");
    registry.registerComponent<VehicleSkidMarks>("VehicleSkidMarks");
    registry.registerComponent<Luzes>("Luzes");
    registry.registerComponent<LuzesCarreta>("LuzesCarreta");
    // Registered in its own right, next to RodoV_RES and RodoV_RES_mob, which derive from it.
    registry.registerComponent<EngineSoundBridge>("EngineSoundBridge");
    registry.registerComponent<RodoV_RES>("RodoV_RES");
    registry.registerComponent<RodoV_RES_mob>("RodoV_RES_mob");
    registry.registerComponent<RodoV_Camera_RES>("RodoV_Camera_RES");
}

}  // namespace game

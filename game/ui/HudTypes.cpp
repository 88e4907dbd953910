/*
 * Registers four component types with the registry passed in, each under a string equal to its
 * class name; the order of the calls carries no data between them.
 */
#include "game/ui/HudTypes.h"

#include "game/ui/A_MenuController.h"
#include "game/ui/FreeLookCamera.h"
#include "game/ui/LightTargetFollower.h"
#include "game/ui/Vehicle_Funcoes.h"

namespace game {

void registerHudTypes(engine::TypeRegistry& registry) {
    registry.registerComponent<Vehicle_Funcoes>("Vehicle_Funcoes");
    registry.registerComponent<A_MenuController>("A_MenuController");
    registry.registerComponent<FreeLookCamera>("FreeLookCamera");
    registry.registerComponent<LightTargetFollower>("LightTargetFollower");
}

}  // namespace game

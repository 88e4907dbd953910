/*
 * Enters the scene-control components in the engine's type registry, each under a text name equal
 * to its class name. Class and name are paired by hand, so renaming a class leaves its registered
 * name unchanged until the string is edited too.
 */
#include "game/scene/SceneTypes.h"

#include "game/scene/Joystick.h"
#include "game/scene/OnScreenSteeringWheel.h"
#include "game/scene/RodoButton.h"
#include "game/scene/RodoRigidbodyController.h"
#include "game/scene/RodoSceneController.h"
#include "game/scene/TipoInput.h"
#include "game/scene/TouchSchemeOnly.h"
#include "game/scene/UI_ChangeVehiclesRodoVS.h"

namespace game {

void registerSceneTypes(engine::TypeRegistry& registry) {
    registry.registerComponent<RodoSceneController>("RodoSceneController");
    registry.registerComponent<UI_ChangeVehiclesRodoVS>("UI_ChangeVehiclesRodoVS");
    registry.registerComponent<TipoInput>("TipoInput");
    registry.registerComponent<TouchSchemeOnly>("TouchSchemeOnly");
    registry.registerComponent<RodoButton>("RodoButton");
    registry.registerComponent<Joystick>("Joystick");
    registry.registerComponent<OnScreenSteeringWheel>("OnScreenSteeringWheel");
    registry.registerComponent<RodoRigidbodyController>("RodoRigidbodyController");
}

}  // namespace game

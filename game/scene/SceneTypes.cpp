#include "game/scene/SceneTypes.h"

#include "game/scene/RodoSceneController.h"
#include "game/scene/TipoInput.h"
#include "game/scene/UI_ChangeVehiclesRodoVS.h"

namespace game {

void registerSceneTypes(engine::TypeRegistry& registry) {
    registry.registerComponent<RodoSceneController>("RodoSceneController");
    registry.registerComponent<UI_ChangeVehiclesRodoVS>("UI_ChangeVehiclesRodoVS");
    registry.registerComponent<TipoInput>("TipoInput");
}

}  // namespace game

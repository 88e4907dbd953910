#include "game/maps/MapTypes.h"

#include "engine/render/RenderTypes.h"
#include "game/maps/ObjFromFile.h"
#include "game/maps/ObjMapModel.h"

namespace game {

void registerMapTypes(engine::TypeRegistry& registry) {
    // Registering a type again only names it again, so this is safe beside the render module's own call.
    engine::registerRenderTypes(registry);
    registry.registerComponent<ObjFromFile>("ObjFromFile");
    registry.registerComponent<ObjMapModel>("ObjMapModel");
}

}  // namespace game

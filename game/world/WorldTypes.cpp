/*
 * Registers the map, route and terrain components under their class names, in one call on the
 * registry it is given.
 */
#include "game/world/WorldTypes.h"

#include "game/world/Acidente.h"
#include "game/world/AtivarGPS.h"
#include "game/world/BillBoardIcones.h"
#include "game/world/ExemploGPS.h"
#include "game/world/GPS.h"
#include "game/world/GPSCam.h"
#include "game/world/PointEdit.h"
#include "game/world/RouteDrawer.h"
#include "game/world/TerrainChunks.h"

namespace game {

// The string is passed separately from the class, so renaming a class does not change the name it
// is registered under; the two have to be kept in step by hand.
void registerWorldTypes(engine::TypeRegistry& registry) {
    registry.registerComponent<GPS>("GPS");
    registry.registerComponent<PointEdit>("PointEdit");
    registry.registerComponent<RouteDrawer>("RouteDrawer");
    registry.registerComponent<AtivarGPS>("AtivarGPS");
    registry.registerComponent<ExemploGPS>("ExemploGPS");
    registry.registerComponent<GPSCam>("GPSCam");
    registry.registerComponent<BillBoardIcones>("BillBoardIcones");
    registry.registerComponent<TerrainChunks>("TerrainChunks");
    registry.registerComponent<Acidente>("Acidente");
}

}  // namespace game

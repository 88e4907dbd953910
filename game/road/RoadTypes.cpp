/*
 * Enters the road components into the engine's type registry, each under a string equal to its
 * class name. It keeps no state of its own: the registry passed in receives everything.
 */
#include "game/road/RoadTypes.h"

#include "game/road/AbreTrafego.h"
#include "game/road/Balsa.h"
#include "game/road/CameraFlash.h"
#include "game/road/Cancelas.h"
#include "game/road/FerryCrossing.h"
#include "game/road/GasStation.h"
#include "game/road/MepPedagio.h"
#include "game/road/MepPedagioEntrada.h"
#include "game/road/MepPedagioSaida.h"
#include "game/road/PedagioTrafficEnter.h"
#include "game/road/PedagioTrafficExit.h"
#include "game/road/Pedagio_Multa.h"
#include "game/road/Radar2.h"

namespace game {

// A new road component needs both its header included above, since the template argument names the
// type, and a line here. The string and the template argument are separate, so renaming a class
// does not change the registered name.
void registerRoadTypes(engine::TypeRegistry& registry) {
    registry.registerComponent<MepPedagio>("MepPedagio");
    registry.registerComponent<MepPedagioEntrada>("MepPedagioEntrada");
    registry.registerComponent<MepPedagioSaida>("MepPedagioSaida");
    registry.registerComponent<PedagioTrafficEnter>("PedagioTrafficEnter");
    registry.registerComponent<PedagioTrafficExit>("PedagioTrafficExit");
    registry.registerComponent<Cancelas>("Cancelas");
    registry.registerComponent<AbreTrafego>("AbreTrafego");
    registry.registerComponent<Pedagio_Multa>("Pedagio_Multa");
    registry.registerComponent<Radar2>("Radar2");
    // OffSpeed is declared in Radar2.h, so it has no include of its own.
    registry.registerComponent<OffSpeed>("OffSpeed");
    registry.registerComponent<CameraFlash>("CameraFlash");
    registry.registerComponent<GasStation>("GasStation");
    registry.registerComponent<Balsa>("Balsa");
    registry.registerComponent<FerryCrossing>("FerryCrossing");
}

}  // namespace game

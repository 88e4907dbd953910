/*
 * Makes the freight components known to the engine's type registry, pairing each class with a
 * string equal to its class name. It keeps no state of its own and works only on the registry
 * passed in.
 */
#include "game/economy/FreightTypes.h"

#include "game/economy/Backup.h"
#include "game/economy/EscolhaCarreta.h"
#include "game/economy/Fretes.h"
#include "game/economy/Fretes1313.h"
#include "game/economy/FretesCarreta.h"
#include "game/economy/NewBehaviourScript.h"
#include "game/economy/OffCanvas.h"
#include "game/economy/PesoCarreta.h"
#include "game/economy/Sistema_Carreta.h"

namespace game {

// A new freight component needs its header included above and a line here; the string is the name
// it is registered under.
void registerFreightTypes(engine::TypeRegistry& registry) {
    registry.registerComponent<OffCanvas>("OffCanvas");
    registry.registerComponent<Fretes>("Fretes");
    registry.registerComponent<Fretes1313>("Fretes1313");
    registry.registerComponent<FretesCarreta>("FretesCarreta");
    registry.registerComponent<Backup>("Backup");
    registry.registerComponent<NewBehaviourScript>("NewBehaviourScript");
    registry.registerComponent<EscolhaCarreta>("EscolhaCarreta");
    registry.registerComponent<Sistema_Carreta>("Sistema_Carreta");
    registry.registerComponent<PesoCarreta>("PesoCarreta");
}

}  // namespace game

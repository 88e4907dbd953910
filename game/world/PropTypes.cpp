/*
 * Ties each component class listed here to a text name in the registry it is handed. The class
 * comes from the template argument and the name from a separate string, so the compiler does not
 * compare the two: a misspelt name still builds, and renaming a class leaves its registered name
 * as it was. A new component needs both its header among the includes and a line in the function.
 */
#include "game/world/PropTypes.h"

#include "game/world/AtivarImagemEntrar.h"
#include "game/world/AtivarObjeto.h"
#include "game/world/CameraCulling.h"
#include "game/world/DesactiveIcon.h"
#include "game/world/DesativarObject.h"
#include "game/world/DesativarPorta.h"
#include "game/world/DeslizarVidro.h"
#include "game/world/FloatingOrigin.h"
#include "game/world/GarbageCollect.h"
#include "game/world/House_Sounds.h"
#include "game/world/Imagem.h"
#include "game/world/Instanciador.h"
#include "game/world/Limpa_Roda.h"
#include "game/world/MeshCombine.h"
#include "game/world/OffTrigger.h"
#include "game/world/PortaAuto.h"
#include "game/world/SimpleLookAt.h"
#include "game/world/Spawn.h"
#include "game/world/Sujeira_Roda.h"
#include "game/world/destroyAfter.h"
#include "game/world/dontCache.h"

namespace game {

// Each name repeats its class name exactly, including the underscores in House_Sounds and the
// lower-case first letters of destroyAfter and dontCache, so keep that spelling when adding or
// moving entries.
void registerPropTypes(engine::TypeRegistry& registry) {
    registry.registerComponent<OffTrigger>("OffTrigger");
    registry.registerComponent<DesactiveIcon>("DesactiveIcon");
    registry.registerComponent<AtivarImagemEntrar>("AtivarImagemEntrar");
    registry.registerComponent<Imagem>("Imagem");
    registry.registerComponent<House_Sounds>("House_Sounds");
    registry.registerComponent<Sujeira_Roda>("Sujeira_Roda");
    registry.registerComponent<Limpa_Roda>("Limpa_Roda");
    registry.registerComponent<PortaAuto>("PortaAuto");
    registry.registerComponent<DeslizarVidro>("DeslizarVidro");
    registry.registerComponent<DesativarPorta>("DesativarPorta");
    registry.registerComponent<GarbageCollect>("GarbageCollect");
    registry.registerComponent<Instanciador>("Instanciador");
    registry.registerComponent<Spawn>("Spawn");
    registry.registerComponent<DesativarObject>("DesativarObject");
    registry.registerComponent<AtivarObjeto>("AtivarObjeto");
    registry.registerComponent<destroyAfter>("destroyAfter");
    registry.registerComponent<dontCache>("dontCache");
    registry.registerComponent<SimpleLookAt>("SimpleLookAt");
    registry.registerComponent<FloatingOrigin>("FloatingOrigin");
    registry.registerComponent<MeshCombine>("MeshCombine");
    registry.registerComponent<CameraCulling>("CameraCulling");
}

}  // namespace game

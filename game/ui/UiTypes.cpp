#include "game/ui/UiTypes.h"

#include "game/ui/AnimText.h"
#include "game/ui/LoadPerfil.h"
#include "game/ui/LoadSex.h"
#include "game/ui/Nome.h"
#include "game/ui/Nome_Empresa.h"
#include "game/ui/SalvarPerfil.h"

namespace game {

void registerUiTypes(engine::TypeRegistry& registry) {
    registry.registerComponent<Nome>("Nome");
    registry.registerComponent<Nome_Empresa>("Nome_Empresa");
    registry.registerComponent<SalvarPerfil>("SalvarPerfil");
    registry.registerComponent<LoadPerfil>("LoadPerfil");
    registry.registerComponent<LoadSex>("LoadSex");
    registry.registerComponent<AnimText>("AnimText");
}

}  // namespace game

/*
 * Enters the UI components in the engine's type registry, each under a string equal to its class
 * name. Vehicle_Funcoes is not among them.
 */
#include "game/ui/UiTypes.h"

#include "game/ui/AnimText.h"
#include "game/ui/ApllicationSet.h"
#include "game/ui/CamConfig.h"
#include "game/ui/CameraInt.h"
#include "game/ui/CameraLivre.h"
#include "game/ui/Controlador_Uno.h"
#include "game/ui/DropDown.h"
#include "game/ui/EscolhaDeCameras.h"
#include "game/ui/EstaDentroUno.h"
#include "game/ui/FogOFF.h"
#include "game/ui/FogON.h"
#include "game/ui/GraficosMenu.h"
#include "game/ui/LoadPerfil.h"
#include "game/ui/LoadSex.h"
#include "game/ui/MainMenu.h"
#include "game/ui/Menu.h"
#include "game/ui/MenuScreens.h"
#include "game/ui/MoverComSlide.h"
#include "game/ui/Nome.h"
#include "game/ui/Nome_Empresa.h"
#include "game/ui/OpenUrl.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/PauseScreen.h"
#include "game/ui/PinchZoom.h"
#include "game/ui/QuitAPP.h"
#include "game/ui/RepeatWhileHeld.h"
#include "game/ui/Resolucao.h"
#include "game/ui/SalvarPerfil.h"
#include "game/ui/ShaderMENU.h"
#include "game/ui/TrocaCam.h"
#include "game/ui/WES_Regulagem.h"

namespace game {

// A new component needs its include above as well as a line here. The string is a plain literal
// that the compiler does not compare with the class, so renaming a class leaves the registered
// name unchanged, and whatever looks a type up by name depends on that string.
void registerUiTypes(engine::TypeRegistry& registry) {
    registry.registerComponent<Nome>("Nome");
    registry.registerComponent<Nome_Empresa>("Nome_Empresa");
    registry.registerComponent<SalvarPerfil>("SalvarPerfil");
    registry.registerComponent<LoadPerfil>("LoadPerfil");
    registry.registerComponent<LoadSex>("LoadSex");
    registry.registerComponent<AnimText>("AnimText");
    registry.registerComponent<MainMenu>("MainMenu");
    registry.registerComponent<Menu>("Menu");
    registry.registerComponent<QuitAPP>("QuitAPP");
    registry.registerComponent<OpenUrl>("OpenUrl");
    registry.registerComponent<MenuScreens>("MenuScreens");
    registry.registerComponent<PauseScreen>("PauseScreen");
    // This spelling is the same in the class, its header and the string; changing the string alone
    // changes the name the type is registered under.
    registry.registerComponent<ApllicationSet>("ApllicationSet");
    registry.registerComponent<DropDown>("DropDown");
    registry.registerComponent<FogOFF>("FogOFF");
    registry.registerComponent<FogON>("FogON");
    registry.registerComponent<GraficosMenu>("GraficosMenu");
    // This is the settings screen; the screen shown while the game is paused is PauseScreen,
    // registered above.
    registry.registerComponent<PauseMenu>("PauseMenu");
    registry.registerComponent<Resolucao>("Resolucao");
    registry.registerComponent<ShaderMENU>("ShaderMENU");
    registry.registerComponent<CamConfig>("CamConfig");
    registry.registerComponent<CameraInt>("CameraInt");
    // Inside Vehicle_Funcoes the same name means a member that it shows and hides, not this type.
    registry.registerComponent<CameraLivre>("CameraLivre");
    registry.registerComponent<Controlador_Uno>("Controlador_Uno");
    registry.registerComponent<EscolhaDeCameras>("EscolhaDeCameras");
    registry.registerComponent<EstaDentroUno>("EstaDentroUno");
    registry.registerComponent<MoverComSlide>("MoverComSlide");
    registry.registerComponent<PinchZoom>("PinchZoom");
    registry.registerComponent<RepeatWhileHeld>("RepeatWhileHeld");
    registry.registerComponent<TrocaCam>("TrocaCam");
    registry.registerComponent<WES_Regulagem>("WES_Regulagem");
}

}  // namespace game

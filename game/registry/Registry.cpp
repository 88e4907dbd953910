#include "game/registry/Registry.h"

#include <ostream>
#include <string_view>

#ifdef RODOVIA_HAVE_INPUT
#include "engine/input/InputTypes.h"
#include "engine/input/ScriptedInput.h"
#endif
#ifdef RODOVIA_HAVE_PHYSICS
#include "engine/physics/PhysicsSystem.h"
#endif
#ifdef RODOVIA_HAVE_AUDIO
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#endif
#ifdef RODOVIA_HAVE_SCENE
#include "game/scene/SceneTypes.h"
#include "game/vehicle/VehicleTypes.h"
#endif
#ifdef RODOVIA_HAVE_ECONOMY
#include "game/economy/EconomyTypes.h"
#endif
#ifdef RODOVIA_HAVE_UI
#include "game/ui/UiTypes.h"
#endif
#ifdef RODOVIA_HAVE_SERVICES
#include "game/services/ServiceTypes.h"
#endif
#ifdef RODOVIA_HAVE_RENDER
#include "engine/gl/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#endif
#ifdef RODOVIA_HAVE_PRESENTATION
#include "game/presentation/PresentationTypes.h"
#include "game/presentation/SimpleChaseView.h"
#endif
#ifdef RODOVIA_HAVE_PRESENTATIONEFFECTS
#include "game/presentation/PresentationEffectsTypes.h"
#endif
#ifdef RODOVIA_HAVE_WINDOW
#include "engine/window/WindowedMain.h"
#endif
#ifdef RODOVIA_HAVE_GPS
#include "game/world/RouteCommand.h"
#endif
#ifdef RODOVIA_HAVE_WORLD
#include "game/world/WorldTypes.h"
#endif
#ifdef RODOVIA_HAVE_MAPS
#include "game/maps/MapInfoCommand.h"
#endif
#ifdef RODOVIA_HAVE_MAPCOMPONENTS
#include "game/maps/MapTypes.h"
#endif

namespace game {

void registerGame(engine::Runtime& rt, int screenWidth, int screenHeight, bool windowed) {
    (void)windowed;
#ifdef RODOVIA_HAVE_INPUT
    engine::installInput(rt, screenWidth, screenHeight);
#else
    (void)screenWidth;
    (void)screenHeight;
#endif
#ifdef RODOVIA_HAVE_PHYSICS
    engine::registerPhysicsTypes(rt.types());
    engine::PhysicsSystem::of(rt);
#endif
#ifdef RODOVIA_HAVE_RENDER
    engine::registerRenderTypes(rt.types());
    engine::RenderSystem::install(rt, screenWidth, screenHeight);
#endif
#ifdef RODOVIA_HAVE_PRESENTATION
    rt.types().registerComponent<SimpleChaseView>("SimpleChaseView");
    registerPresentationTypes(rt.types());
#endif
#ifdef RODOVIA_HAVE_AUDIO
    engine::registerAudioTypes(rt.types());
    engine::AudioSystem::install(rt, windowed);
#endif
#ifdef RODOVIA_HAVE_SCENE
    registerVehicleTypes(rt.types());
    registerSceneTypes(rt.types());
#endif
#ifdef RODOVIA_HAVE_PRESENTATIONEFFECTS
    registerPresentationEffectsTypes(rt.types());
#endif
#ifdef RODOVIA_HAVE_WORLD
    registerWorldTypes(rt.types());
#endif
#ifdef RODOVIA_HAVE_ECONOMY
    registerEconomyTypes(rt.types());
#endif
#ifdef RODOVIA_HAVE_UI
    registerUiTypes(rt.types());
#endif
#ifdef RODOVIA_HAVE_SERVICES
    registerServiceTypes(rt.types());
    installServices(rt, windowed);
#endif
#ifdef RODOVIA_HAVE_MAPCOMPONENTS
    registerMapTypes(rt.types());
#endif
}

bool validateInputEvent(const engine::Json& event, std::string& error) {
#ifdef RODOVIA_HAVE_INPUT
    return engine::validateScriptEvent(event, error);
#else
    (void)event;
    error = "input events need the input module";
    return false;
#endif
}

void applyInputEvent(engine::Runtime& rt, const engine::Json& event, std::string& error) {
#ifdef RODOVIA_HAVE_INPUT
    engine::applyScriptEvent(rt, event, error);
#else
    (void)rt;
    (void)event;
    error = "input events need the input module";
#endif
}

bool takeScreenshot(engine::Runtime& rt, const std::string& path, std::string& error) {
#ifdef RODOVIA_HAVE_RENDER
    return engine::RenderSystem::screenshot(rt, path, engine::Screen::width(), engine::Screen::height(),
                                            error);
#else
    (void)rt;
    (void)path;
    error = "this build has no renderer";
    return false;
#endif
}

int runTool(int argc, char** argv, std::ostream& out, std::ostream& err) {
    if (argc < 1) return -1;
    std::string_view tool = argv[0];
#ifdef RODOVIA_HAVE_GPS
    if (tool == "route") return runRouteCommand(argc, argv, out, err);
#endif
#ifdef RODOVIA_HAVE_MAPS
    if (tool == "map-info") return runMapInfoCommand(argc, argv, out, err);
#endif
    (void)out;
    (void)err;
    return -1;
}

bool hasWindow() {
#ifdef RODOVIA_HAVE_WINDOW
    return engine::windowedMain() != nullptr;
#else
    return false;
#endif
}

int runWindowed(const std::vector<std::string>& args) {
#ifdef RODOVIA_HAVE_WINDOW
    if (engine::WindowedMain entry = engine::windowedMain()) return entry(args);
#else
    (void)args;
#endif
    return 1;
}

}  // namespace game

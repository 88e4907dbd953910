/*
 * Wires the engine and game modules into one Runtime and forwards a few outside requests to them.
 * registerGame fills the type registry through rt.types() and installs the systems, with each game
 * module's installer following its own type registration. The input, screenshot and tool functions
 * keep no state here; they hand their arguments on and pass errors back through a string or
 * stream.
 */
#include "game/registry/Registry.h"

#include <ostream>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/gl/RenderSystem.h"
#include "engine/input/InputTypes.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/traffic/TrafficTypes.h"
#include "game/economy/EconomyTypes.h"
#include "game/economy/FreightTypes.h"
#include "game/garage/GarageTypes.h"
#include "game/maps/MapInfoCommand.h"
#include "game/maps/MapTypes.h"
#include "game/presentation/PresentationEffectsTypes.h"
#include "game/presentation/PresentationTypes.h"
#include "game/rewards/RewardTypes.h"
#include "game/road/RoadTypes.h"
#include "game/scene/SceneTypes.h"
#include "game/services/ServiceTypes.h"
#include "game/ui/HudTypes.h"
#include "game/ui/UiTypes.h"
#include "game/vehicle/VehicleTypes.h"
#include "game/world/AutopilotTypes.h"
#include "game/world/PropTypes.h"
#include "game/world/RouteCommand.h"
#include "game/world/WeatherTypes.h"
#include "game/world/WorldTypes.h"

namespace game {

// The screen size goes to input and rendering, while windowed goes to audio and the game services.
void registerGame(engine::Runtime& rt, int screenWidth, int screenHeight, bool windowed) {
    engine::installInput(rt, screenWidth, screenHeight);
    engine::registerPhysicsTypes(rt.types());
    // The result is unused, so this line stands for the effect of the call alone.
    engine::PhysicsSystem::of(rt);
    engine::registerRenderTypes(rt.types());
    engine::RenderSystem::install(rt, screenWidth, screenHeight);
    registerPresentationTypes(rt.types());
    engine::registerAudioTypes(rt.types());
    engine::registerTrafficTypes(rt.types());
    engine::AudioSystem::install(rt, windowed);
    registerVehicleTypes(rt.types());
    registerSceneTypes(rt.types());
    registerPresentationEffectsTypes(rt.types());
    registerWorldTypes(rt.types());
    registerWeatherTypes(rt.types());
    registerAutopilotTypes(rt.types());
    registerPropTypes(rt.types());
    registerEconomyTypes(rt.types());
    registerFreightTypes(rt.types());
    registerRoadTypes(rt.types());
    registerGarageTypes(rt.types());
    installGarage(rt);
    registerUiTypes(rt.types());
    registerHudTypes(rt.types());
    registerServiceTypes(rt.types());
    installServices(rt, windowed);
    registerRewardTypes(rt.types());
    installRewardServices(rt);
    registerMapTypes(rt.types());
}

bool validateInputEvent(const engine::Json& event, std::string& error) {
    return engine::validateScriptEvent(event, error);
}

// Nothing is returned, so error is the only channel through which this call itself can report a
// problem.
void applyInputEvent(engine::Runtime& rt, const engine::Json& event, std::string& error) {
    engine::applyScriptEvent(rt, event, error);
}

// Uses the size Screen reports at the time of the call, not the one once given to registerGame.
bool takeScreenshot(engine::Runtime& rt, const std::string& path, std::string& error) {
    return engine::RenderSystem::screenshot(rt, path, engine::Screen::width(), engine::Screen::height(),
                                            error);
}

// argv[0] must be the tool's name, not the program's, so a caller drops its own leading arguments
// first. With argv = {"route", "x"} and argc = 2, the route command receives both entries. An
// empty argument list gives -1, like an unknown name.
int runTool(int argc, char** argv, std::ostream& out, std::ostream& err) {
    if (argc < 1) return -1;
    // A string_view makes the comparisons below compare text; comparing the raw char pointers
    // would compare addresses.
    std::string_view tool = argv[0];
    if (tool == "route") return runRouteCommand(argc, argv, out, err);
    if (tool == "map-info") return runMapInfoCommand(argc, argv, out, err);
    return -1;
}

}  // namespace game

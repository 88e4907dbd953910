#include "GameSetup.h"

#include "SandboxComponents.h"
#include "game/registry/Registry.h"

namespace app {

void setUpGame(engine::Runtime& rt, int screenWidth, int screenHeight, bool windowed) {
    registerSandboxTypes(rt.types());
    game::registerGame(rt, screenWidth, screenHeight, windowed);
}

bool validateInputEvent(const engine::Json& event, std::string& error) {
    return game::validateInputEvent(event, error);
}

void applyInputEvent(engine::Runtime& rt, const engine::Json& event, std::string& error) {
    game::applyInputEvent(rt, event, error);
}

bool takeScreenshot(engine::Runtime& rt, const std::string& path, std::string& error) {
    return game::takeScreenshot(rt, path, error);
}

}  // namespace app

/*
 * Passes registration, input events and screenshots on to the game, and adds one step with logic
 * of its own: opening a preference store and handing it over to the runtime.
 */
#include "GameSetup.h"

#include <filesystem>

#include "SandboxComponents.h"
#include "engine/store/PrefStore.h"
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

bool usePrefStoreIn(engine::Runtime& rt, const std::string& dir, std::string& problem) {
    std::error_code ec;
    // With the error code argument a folder that cannot be made does not throw. ec is not read,
    // because the outcome is judged by whether the store opens.
    std::filesystem::create_directories(dir, ec);
    std::vector<std::string> why;
    auto store = engine::PrefStore::open(dir + "/" + engine::kPrefStoreFileName, &why);
    if (!store) {
        problem = "cannot open the preference store in " + dir;
        for (auto& w : why) problem += ": " + w;
        return false;
    }
    rt.setPrefs(std::move(store));
    return true;
}

}  // namespace app

// A runtime with the whole game registered, a private content folder holding the real vehicle templates,
// and helpers to build small driving scenes, press keys and run frames.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "game/registry/Registry.h"
#include "game/scene/RodoSceneController.h"
#include "game/scene/SceneTypes.h"
#include "game/vehicle/RodoVehicleController.h"
#include "game/vehicle/VehicleTypes.h"
#include "support/GameRuntime.h"

namespace scenetest {

using engine::Json;

// Each test gets its own runtime and folder. The usual order is load() with objects from the
// static builders, then frames() or seconds() to advance time by hand, then checks through the
// lookup helpers. No time passes in the game between those calls.
class SceneFixture : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    std::unique_ptr<engine::Runtime> rt;

    void SetUp() override {
        // Process id plus test name keeps test processes running side by side out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() /
              ("rodovia_scene_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        rt = test_support::makeGameRuntime(dir);
    }
    void TearDown() override {
        // The runtime goes first, so nothing of it is still alive when its content folder is
        // deleted.
        rt.reset();
        std::filesystem::remove_all(dir);
    }

    // A flat ground, the scene controller, and the given objects.
    static Json ground() {
        // The box is 1 high and centred at -0.5, which puts its top face at y = 0, the height at
        // which player() stands.
        return Json{{"name", "Ground"},
                    {"position", {0, -0.5, 0}},
                    {"components", Json::array({{{"type", "BoxCollider"}, {"size", {2000, 1, 2000}}}})}};
    }
    static Json controller(Json set = Json::object()) {
        // emplace leaves an existing key alone, so a caller can pass its own starting vehicle and
        // "CarA" is only the default.
        set.emplace(":RodoSceneController.startingVehicleName", "CarA");
        return Json{{"name", "MainControl"}, {"template", "MainControl"}, {"set", set}};
    }
    static Json player(double x, double z, bool active = false) {
        return Json{{"name", "Player"}, {"tag", "Player"}, {"active", active}, {"position", {x, 0, z}}};
    }
    static Json car(const std::string& name, double x, double z, double yaw = 0) {
        return Json{
            {"name", name}, {"template", "car"}, {"position", {x, 0.62, z}}, {"rotation", {0, yaw, 0}}};
    }

    // May be called again within a test: it overwrites the same scene T. A failed load ends only
    // this helper, not the calling test.
    void load(Json objects) {
        Json scene{{"objects", std::move(objects)}};
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the load below.
        std::ofstream(dir / "scenes" / "T.json") << scene.dump(2);
        auto errors = rt->loadSceneNow("T");
        ASSERT_TRUE(errors.empty()) << errors[0];
    }

    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) rt->frame(dt);
    }
    // Rounds to the nearest whole frame, so 0.2 s gives 12 frames even if the float product lands
    // just under 12.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Down in one frame, up in the next.
    void press(engine::KeyCode k) {
        engine::Input::instance()->queueKey(k, true);
        frames(1);
        engine::Input::instance()->queueKey(k, false);
        frames(1);
    }
    // Runs one frame and leaves the key in that state, so a key held down needs a second call with
    // false.
    void hold(engine::KeyCode k, bool down) {
        engine::Input::instance()->queueKey(k, down);
        frames(1);
    }

    game::RodoSceneController& sc() {
        auto* c = rt->FindObjectOfType<game::RodoSceneController>(true);
        EXPECT_NE(c, nullptr);
        return *c;
    }
    game::RodoVehicleController& vehicle(const std::string& name) {
        engine::GameObject* o = rt->findByPath(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<game::RodoVehicleController>();
    }
    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = rt->findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // World position of the i-th door; at() throws for an index out of range, and a negative one
    // becomes huge in the cast and throws too.
    engine::Vector3 door(const std::string& vehicleName, int i) {
        return vehicle(vehicleName).doorPosition.at(static_cast<size_t>(i))->transform().position();
    }
    // Puts the on-foot player at `p` (it must be on foot, i.e. switched on).
    void putPlayer(const engine::Vector3& p) { object("Player").transform().setPosition(p); }
    // Matches any part of a message, whereas loggedCount() needs the whole text to be equal.
    bool logged(const std::string& text) const {
        for (auto& e : rt->log().entries())
            if (e.message.find(text) != std::string::npos) return true;
        return false;
    }
    int loggedCount(const std::string& text) const {
        int n = 0;
        for (auto& e : rt->log().entries())
            if (e.message == text) ++n;
        return n;
    }
};

using State = game::RodoVehicleController::ControlState;
using Mode = game::RodoSceneController::StartMode;

}  // namespace scenetest

/*
 * Drives the menu components through a real runtime: the fixture writes two scene files to a
 * temporary folder, and a test loads Menu, calls a component method and steps frames by hand.
 * Results are read back as object visibility, active scene name, time scale and button state. The
 * time scale and the URL launcher are reached through class names and not held by the fixture, so
 * a test has to mind what it leaves in them. The URL test needs no scene and swaps the launcher
 * for a recorder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputTypes.h"
#include "engine/store/PrefStore.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuScreens.h"
#include "game/ui/OpenUrl.h"
#include "game/ui/PauseScreen.h"
#include "game/ui/UiTypes.h"
#include "support/TempDir.h"

namespace {

// A menu with two scenes to go to, a loading panel and three screens.
struct MenuFixture : ::testing::Test {
    // Declared before rt so that it is destroyed after it: the scene folder outlasts the runtime
    // that reads from it.
    test_support::TempDir content{"rodovia-menu"};
    std::unique_ptr<engine::Runtime> rt;
    MenuFixture() {
        content.write("scenes/Estrada.json", R"({"objects":[{"name":"Asfalto"}]})");
        content.write("scenes/Menu.json", kMenu);
        engine::Runtime::Options o;
        o.contentDir = content.path();
        rt = std::make_unique<engine::Runtime>(o);
        rt->log().echo = false;
        engine::installInput(*rt);
        // Scene files name components by type, so the registrations come before the first load.
        game::registerUiTypes(rt->types());
    }
    // Dados, Painel and Ajustes are active here, yet the tests expect them hidden after the first
    // frame, so the components have to do the hiding.
    static constexpr const char* kMenu = R"({"objects":[
      {"name":"Nav","components":[{"type":"MainMenu","Loading":"Carregando"},
        {"type":"MenuScreens","screens":["Titulo","Perfil","Dados"],"titleScreen":"Titulo",
         "profileScreen":"Perfil","profileDone":"Perfil/Pronto"}]},
      {"name":"Titulo","active":false},{"name":"Perfil","children":[{"name":"Pronto","components":[{"type":"Button"}]}]},
      {"name":"Dados"},{"name":"Carregando","active":false},
      {"name":"Pausa","components":[{"type":"PauseScreen","panel":"Pausa/Painel","settings":"Pausa/Ajustes"}],
       "children":[{"name":"Painel"},{"name":"Ajustes"}]}]})";
    // One frame has run by the time this returns, so the checks that follow see the components'
    // first-frame work. front() is evaluated only when the assertion fails, and then the list is
    // not empty.
    void load() {
        auto errors = rt->loadSceneNow("Menu");
        ASSERT_TRUE(errors.empty()) << errors.front();
        rt->frame(1.0f / 60);
    }
    // The path has to exist in the loaded scene, because the result is dereferenced directly.
    bool shown(const char* path) { return rt->findByPath(path)->activeSelf(); }
    template <class T>
    T* on(const char* path) {
        return rt->findByPath(path)->GetComponent<T>();
    }
};

TEST_F(MenuFixture, LoadLevelDrawsTheLoadingPanelForOneFrameThenLoads) {
    load();
    on<game::MainMenu>("Nav")->LoadLevel("Estrada");
    // Scale 0 stops scaled time, so the wait before loading must not depend on it. The new scene
    // then has to start with the scale back at 1.
    engine::Time::setTimeScale(0.0f);  // leaving a paused game
    rt->frame(1.0f / 60);
    EXPECT_TRUE(shown("Carregando"));
    EXPECT_EQ(rt->activeSceneName(), "Menu");
    rt->frame(1.0f / 60);
    EXPECT_EQ(rt->activeSceneName(), "Estrada");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(MenuFixture, LoadLevelOfAMissingSceneHidesTheLoadingPanelAgain) {
    load();
    on<game::MainMenu>("Nav")->LoadLevel("Nenhuma");
    rt->frame(1.0f / 60);
    rt->frame(1.0f / 60);
    EXPECT_FALSE(shown("Carregando"));
    EXPECT_EQ(rt->activeSceneName(), "Menu");
    // Joined to the scenes folder, this path would reach the existing Estrada file. Staying in
    // Menu therefore shows that the name itself was refused, unlike Nenhuma, which has no file.
    on<game::MainMenu>("Nav")->LoadLevel("../scenes/Estrada");  // names never climb out of the scenes
    rt->frame(1.0f / 60);
    rt->frame(1.0f / 60);
    EXPECT_EQ(rt->activeSceneName(), "Menu");
}

TEST_F(MenuFixture, AFirstStartOpensTheProfileAndAFinishedOneTheTitle) {
    load();
    EXPECT_TRUE(shown("Perfil"));
    EXPECT_FALSE(shown("Titulo"));
    EXPECT_FALSE(shown("Dados"));
    EXPECT_FALSE(on<engine::Button>("Perfil/Pronto")->interactable);
    // Written straight to the store, as if the profile had been finished elsewhere; the next frame
    // must notice it and unlock the button.
    rt->prefs().setInt("id", 3);
    rt->frame(1.0f / 60);
    EXPECT_TRUE(on<engine::Button>("Perfil/Pronto")->interactable);
    // The switch is immediate: the checks run with no frame in between.
    on<game::MenuScreens>("Nav")->ShowScreen("Dados");
    EXPECT_TRUE(shown("Dados"));
    EXPECT_FALSE(shown("Perfil"));
    on<game::MenuScreens>("Nav")->ShowScreen("Inexistente");  // an unknown name changes nothing
    EXPECT_TRUE(shown("Dados"));

    // The runtime keeps its preferences across loads, so id is still 3 and the title opens,
    // although the scene text has Titulo inactive and Perfil active.
    load();
    EXPECT_TRUE(shown("Titulo"));
    EXPECT_FALSE(shown("Perfil"));
}

TEST_F(MenuFixture, PauseScreenPausesUnderItsPanelAndContinuesAtOnce) {
    load();
    auto* p = on<game::PauseScreen>("Pausa");
    EXPECT_FALSE(shown("Pausa/Painel"));
    EXPECT_FALSE(shown("Pausa/Ajustes"));
    // Called while the game is running, so it has to pause and open the outer panel as well as the
    // settings.
    p->ShowSettings();  // the HUD's settings button
    rt->frame(1.0f / 60);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(shown("Pausa/Painel"));
    EXPECT_TRUE(shown("Pausa/Ajustes"));
    // Closing the settings steps back to the pause panel; leaving the pause takes Resume.
    p->CloseSettings();
    rt->frame(1.0f / 60);
    EXPECT_TRUE(shown("Pausa/Painel"));
    EXPECT_FALSE(shown("Pausa/Ajustes"));
    p->Resume();
    rt->frame(1.0f / 60);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(shown("Pausa/Painel"));
}

TEST(OpenUrl, OnlyWebAddressesReachTheBrowserAsOneArgument) {
    struct Case {
        const char* url;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"https://rodovia.example/ajuda", true},
        {"HTTP://rodovia.example", true},
        {"http://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://rodovia.example/a b", false},
        {"https://rodovia.example/\n--help", false},
        {"--help", false},
        {"", false},
    };
    engine::Runtime rt{engine::Runtime::Options{}};
    rt.log().echo = false;
    game::registerUiTypes(rt.types());
    auto* o = rt.CreateGameObject("Link");
    auto* link = o->AddComponent<game::OpenUrl>();
    std::vector<std::string> opened;
    // Holds opened by reference, so the launcher is cleared at the end, before the vector goes out
    // of scope.
    game::OpenUrl::launcher = [&](const std::string& u) {
        opened.push_back(u);
        return true;
    };
    for (const Case& c : cases) {
        opened.clear();
        link->Url = c.url;
        link->Open();
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
        // EXPECT_EQ does not stop the test, so the list is checked again before its first entry is
        // read. The address must arrive unchanged, with HTTP still in capitals.
        if (c.opens && !opened.empty()) {
            EXPECT_EQ(opened[0], c.url);
        }
    }
    game::OpenUrl::launcher = nullptr;
}

}  // namespace

/*
 * Runs the settings panel in an engine runtime and checks where a choice must show up: the
 * preference store, the global render quality, the listener volume, and the labels and colours of
 * the panel's buttons. The fixture's open() loads the scene and runs one frame. A test that wants
 * saved choices therefore writes them to the store first, and one that imitates a restart resets
 * the globals and calls open() again on the same store. The last test loads a different scene,
 * whose simpler components change the same globals but leave the store alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/input/Button.h"
#include "engine/input/Image.h"
#include "engine/input/InputTypes.h"
#include "engine/input/Text.h"
#include "engine/input/Toggle.h"
#include "engine/render/Light.h"
#include "engine/render/RenderGlobals.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/store/PrefStore.h"
#include "game/ui/DropDown.h"
#include "game/ui/FogOFF.h"
#include "game/ui/FogON.h"
#include "game/ui/GraficosMenu.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/UiTypes.h"

namespace {

using engine::RenderGlobals;

// The game's own settings panel, as every driving scene and the menu have it.
struct SettingsFixture : ::testing::Test {
    // The options are filled in by a lambda called on the spot because members are built before
    // the constructor body runs, so contentDir must be set by then.
    engine::Runtime rt{[] {
        engine::Runtime::Options o;
        o.contentDir = std::string(RODOVIA_SOURCE_DIR) + "/content";
        return o;
    }()};
    // Render quality, screen size and listener volume are static state that outlives the fixture,
    // so they are put to known values here. The types must be registered before open() loads a
    // scene that names them. The 1920 x 1080 screen is the size the first-run test expects to find
    // stored.
    SettingsFixture() {
        rt.log().echo = false;
        engine::installInput(rt, 1920, 1080);
        engine::registerRenderTypes(rt.types());
        game::registerUiTypes(rt.types());
        RenderGlobals::reset();
        engine::Screen::setSize(1920, 1080);
        engine::AudioListener::volume = 1.0f;
        engine::AudioListener::masterVolume = 1.0f;
    }
    ~SettingsFixture() override {
        RenderGlobals::reset();
        engine::AudioListener::masterVolume = 1.0f;
    }
    engine::PrefStore& store() { return rt.prefs(); }
    // Loads the panel again, as a scene load does.
    game::PauseMenu* open() {
        auto errors = rt.loadSceneFromJson(engine::Json::parse(R"({"objects":[
            {"name":"Canvas","components":[{"type":"Canvas"}],
             "children":[{"name":"Configuracoes","template":"settings_menu"}]}]})"),
                                           "Ajustes", "ajustes.json");
        // The message is evaluated only if the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        rt.frame(1.0f / 60);
        // The pointer belongs to the scene just loaded; after another open(), use the new one.
        return rt.findByPath("Canvas/Configuracoes")->GetComponent<game::PauseMenu>();
    }
    std::string label(const std::string& button) {
        return rt.findByPath("Canvas/Configuracoes/" + button)
            ->GetComponentInChildren<engine::Text>(true)
            ->text;
    }
    // Compares for exact equality, so a highlight that is blended or tinted away from activec
    // counts as unlit.
    bool lit(const std::string& button, const game::PauseMenu& m) {
        return rt.findByPath("Canvas/Configuracoes/" + button)->GetComponent<engine::Image>()->color ==
               m.activec;
    }
    const engine::QualitySettings& q() { return RenderGlobals::quality(); }
};

TEST_F(SettingsFixture, FirstRunCapturesTheNativeSizeAndDrawsAtTwoThirdsOfIt) {
    auto* m = open();
    EXPECT_EQ(store().getInt("ResDefaultX"), 1920);
    EXPECT_EQ(store().getInt("ResDefaultY"), 1080);
    // The four buttons stand for the native size divided by 4, 2, 1.5 and 1: 1920 / 1.5 = 1280 and
    // 1080 / 1.5 = 720 for button 2, the default.
    EXPECT_EQ(label("Resolucao0"), "480 X 270");
    EXPECT_EQ(label("Resolucao1"), "960 X 540");
    EXPECT_EQ(label("Resolucao2"), "1280 X 720");
    EXPECT_EQ(label("Resolucao3"), "1920 X 1080");
    EXPECT_EQ(store().getInt("resolution"), 2);
    EXPECT_NEAR(q().current().resolutionScale, 1 / 1.5f, 1e-5f);
    EXPECT_EQ(store().getInt("quality"), 2);
    EXPECT_EQ(q().getQualityLevel(), 2);
    EXPECT_TRUE(lit("Qualidade2", *m));
    EXPECT_FALSE(lit("Qualidade3", *m));
    EXPECT_TRUE(lit("Resolucao2", *m));
    // The level's own values were stored as the three dependent choices.
    EXPECT_EQ(store().getInt("shadow"), 1);
    EXPECT_EQ(store().getInt("antialiasing"), 0);
    EXPECT_EQ(store().getInt("anisotropic"), 1);
}

TEST_F(SettingsFixture, AnOddNativeHeightTruncates) {
    store().setInt("ResDefaultX", 1921);
    store().setInt("ResDefaultY", 1081);
    open();
    // 1921 / 2 = 960.5 and 1081 / 2 = 540.5 lose their fractions. For button 2, 1280.67 and 720.67
    // would become 1281 X 721 if they were rounded.
    EXPECT_EQ(label("Resolucao1"), "960 X 540");
    EXPECT_EQ(label("Resolucao2"), "1280 X 720");
}

TEST_F(SettingsFixture, AQualityLevelRewritesItsThreeDependentChoicesAndKeepsTheResolution) {
    auto* m = open();
    // Moves off the default two-thirds scale first, so the 1.0 checked after the level change
    // shows that the level left the resolution alone.
    m->btn_Resolucao(3);
    m->btn_Quality(5);
    EXPECT_EQ(q().getQualityLevel(), 5);
    EXPECT_EQ(q().shadows(), engine::ShadowQuality::All);
    EXPECT_EQ(store().getInt("shadow"), 2);
    EXPECT_EQ(store().getInt("antialiasing"), 2);  // 4 samples
    EXPECT_EQ(store().getInt("anisotropic"), 2);
    EXPECT_TRUE(lit("Sombra2", *m));
    EXPECT_TRUE(lit("Antialiasing2", *m));
    EXPECT_TRUE(lit("Anisotropico2", *m));
    EXPECT_FALSE(lit("Sombra1", *m));
    EXPECT_FLOAT_EQ(q().current().resolutionScale, 1.0f);

    m->btn_Quality(0);  // no multisampling at level 0: anti-aliasing button 0
    EXPECT_EQ(store().getInt("antialiasing"), 0);
    EXPECT_TRUE(lit("Antialiasing0", *m));
    // Shadow buttons 2 and 3 both give ShadowQuality::All, so the stored index is what tells them
    // apart.
    m->btn_Sombra(3);
    EXPECT_EQ(q().shadows(), engine::ShadowQuality::All);
    EXPECT_EQ(store().getInt("shadow"), 3);
    m->btn_Sombra(1);
    EXPECT_EQ(q().shadows(), engine::ShadowQuality::HardOnly);
}

TEST_F(SettingsFixture, ThePlayersOwnChoicesSurviveARestart) {
    auto* m = open();
    // The level has to come first: it rewrites shadow, anti-aliasing and anisotropic, and would
    // overwrite the choices made below.
    m->btn_Quality(5);
    m->btn_Sombra(0);
    m->btn_Antialiasing(1);
    m->btn_AntrostopicFilter(0);
    m->btn_Resolucao(1);
    // Wipes the render state but not the store, so what is seen after the next open() was read
    // back from the preferences.
    RenderGlobals::reset();  // a new session

    open();
    EXPECT_EQ(q().getQualityLevel(), 5);
    EXPECT_EQ(q().shadows(), engine::ShadowQuality::Disable);
    // Anti-aliasing is stored as a button index, not a sample count: 1 gives 2 samples, 2 gives 4
    // and 3 gives 8.
    EXPECT_EQ(q().antiAliasing(), 2);
    EXPECT_EQ(q().anisotropicFiltering(), engine::AnisotropicFiltering::Disable);
    EXPECT_NEAR(q().current().resolutionScale, 0.5f, 1e-6f);
    EXPECT_EQ(store().getInt("shadow"), 0);
    EXPECT_EQ(store().getInt("antialiasing"), 1);
    EXPECT_EQ(store().getInt("anisotropic"), 0);
}

TEST_F(SettingsFixture, IndicesOutsideTheirRowsFromTheStoreOrAButtonAreBroughtIn) {
    store().setInt("quality", 40);
    store().setInt("antialiasing", 9);
    store().setInt("anisotropic", -2);
    store().setInt("resolution", -3);
    store().setInt("ResDefaultX", -5);
    auto* m = open();
    // Values are clamped to the nearest end of their row: 40 becomes level 6, 9 becomes button 3
    // (8 samples), and -2 and -3 become 0. For the last three the corrected index is also written
    // back.
    EXPECT_EQ(q().getQualityLevel(), 6);
    EXPECT_EQ(q().antiAliasing(), 8);
    EXPECT_EQ(store().getInt("antialiasing"), 3);
    EXPECT_EQ(store().getInt("anisotropic"), 0);
    EXPECT_EQ(store().getInt("resolution"), 0);
    EXPECT_EQ(label("Resolucao3"), "1920 X 1080");  // a damaged native size falls back to the screen's
    m->btn_Antialiasing(4);
    m->btn_Resolucao(7);
    EXPECT_EQ(store().getInt("antialiasing"), 3);
    EXPECT_EQ(store().getInt("resolution"), 3);
}

TEST_F(SettingsFixture, TurboToggleIsRestoredQuietlyAndStoresItsChanges) {
    store().setInt("PenteTurbina", 1);
    open();
    auto* toggle = rt.findByPath("Canvas/Configuracoes/Turbo")->GetComponent<engine::Toggle>();
    EXPECT_TRUE(toggle->isOn);
    // SetIsOn runs the change handler, which is what puts the 0 in the store.
    toggle->SetIsOn(false);
    EXPECT_EQ(store().getInt("PenteTurbina"), 0);
}

TEST_F(SettingsFixture, SoundSwitchAndVolumeStickAndNoCameraSwitchUndoesThem) {
    auto* m = open();
    m->VolumeGeral(0.4f);
    EXPECT_FLOAT_EQ(engine::AudioListener::effectiveVolume(), 0.4f);
    // Index 1 is sound off and 0 is sound on.
    m->btn_Som(1);
    EXPECT_FLOAT_EQ(engine::AudioListener::effectiveVolume(), 0.0f);
    engine::AudioListener::volume = 1.0f;  // a vehicle camera switch
    EXPECT_FLOAT_EQ(engine::AudioListener::effectiveVolume(), 0.0f);
    // Returns the master volume to full, so the silence after reopening must come from the stored
    // switch.
    engine::AudioListener::masterVolume = 1.0f;

    open();
    EXPECT_FLOAT_EQ(engine::AudioListener::effectiveVolume(), 0.0f);
    m = rt.findByPath("Canvas/Configuracoes")->GetComponent<game::PauseMenu>();
    m->btn_Som(0);
    // Unmuting brings back 0.4 rather than full volume, so the switch and the level are kept
    // separately.
    EXPECT_FLOAT_EQ(engine::AudioListener::effectiveVolume(), 0.4f);
    EXPECT_FLOAT_EQ(store().getFloat("VolumeGeral"), 0.4f);
}

TEST_F(SettingsFixture, SimplerSwitchesChangeTheRendererAndStoreNothing) {
    auto errors = rt.loadSceneFromJson(engine::Json::parse(R"({"objects":[
        {"name":"M","components":[{"type":"GraficosMenu"},{"type":"FogON"},{"type":"FogOFF"},
          {"type":"DropDown","Graficos":"G","Som":"S","Sombra":"Z","DirectionalLight":"Sol"}]},
        {"name":"G","components":[{"type":"Dropdown","options":["Baixo","Medio","Alto","Ultra"]}]},
        {"name":"S","components":[{"type":"Dropdown","options":["Com som","Sem som"]}]},
        {"name":"Z","components":[{"type":"Dropdown","options":["Com sombra","Sem sombra"]}]},
        {"name":"Sol","components":[{"type":"Light","lightType":"Directional"}]}]})"),
                                       "S", "s.json");
    ASSERT_TRUE(errors.empty()) << errors.front();
    rt.frame(1.0f / 60);
    auto* g = rt.findByPath("M")->GetComponent<game::GraficosMenu>();
    // No preset selects level 4: High is 3 and Ultra is 5.
    const std::pair<void (game::GraficosMenu::*)(), int> presets[] = {
        {&game::GraficosMenu::VeryLow, 0}, {&game::GraficosMenu::Low, 1},
        {&game::GraficosMenu::Medium, 2},  {&game::GraficosMenu::High, 3},
        {&game::GraficosMenu::Ultra, 5},   {&game::GraficosMenu::VeryUltra, 6}};
    for (auto [op, level] : presets) {
        (g->*op)();
        EXPECT_EQ(q().getQualityLevel(), level);
    }
    // The loop above ended at level 6, so a level of 1 can only come from this dropdown, whose
    // option index is used as the level.
    rt.findByPath("G")->GetComponent<engine::Dropdown>()->SetValue(1);
    EXPECT_EQ(q().getQualityLevel(), 1);
    rt.findByPath("S")->GetComponent<engine::Dropdown>()->SetValue(1);
    // Unlike the panel's sound switch, this one shows in `volume` itself, the value a camera
    // switch may overwrite.
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    rt.findByPath("S")->GetComponent<engine::Dropdown>()->SetValue(0);
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
    rt.findByPath("Z")->GetComponent<engine::Dropdown>()->SetValue(1);
    EXPECT_EQ(rt.findByPath("Sol")->GetComponent<engine::Light>()->shadows, engine::LightShadows::None);
    rt.findByPath("Z")->GetComponent<engine::Dropdown>()->SetValue(0);
    EXPECT_EQ(rt.findByPath("Sol")->GetComponent<engine::Light>()->shadows, engine::LightShadows::Soft);
    rt.findByPath("M")->GetComponent<game::FogON>()->AtivaFOG();
    EXPECT_TRUE(RenderGlobals::settings().fog);
    rt.findByPath("M")->GetComponent<game::FogOFF>()->DesativaFOG();
    EXPECT_FALSE(RenderGlobals::settings().fog);
    EXPECT_FALSE(store().hasKey("quality"));
}

}  // namespace

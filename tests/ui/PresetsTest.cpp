/*
 * Checks two jobs of A_MenuController: quality presets that switch scene effects, and a text
 * readout of the balance. The preset test builds its scene from JSON and reads the results right
 * after each call, while the readout test builds its objects in code and runs a frame for each
 * case. Both change state that lives outside the runtime, RenderGlobals in one and
 * DataGame::Result in the other, and put it back at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/InputTypes.h"
#include "engine/input/Text.h"
#include "engine/render/Material.h"
#include "engine/render/RenderGlobals.h"
#include "engine/render/RenderTypes.h"
#include "game/economy/DataGame.h"
#include "game/ui/A_MenuController.h"

namespace {

TEST(QualityPresets, EachPresetSetsItsLevelAndTheSceneEffectsThatGoWithIt) {
    engine::Runtime rt{engine::Runtime::Options{}};
    rt.log().echo = false;
    engine::registerRenderTypes(rt.types());
    rt.types().registerComponent<game::A_MenuController>("A_MenuController");
    // Reset here to start from a known state, and again at the end so that later tests do not
    // inherit the last preset.
    engine::RenderGlobals::reset();
    // The controller's fields name other objects by path. The two road fields point at separate
    // objects, so a preset that changed just one would be caught.
    auto errors = rt.loadSceneFromJson(engine::Json::parse(R"({"objects":[
        {"name":"HUD","components":[{"type":"A_MenuController","LuzMapa":"Luz","PistasMolhada1":"Pista",
          "PistasMolhada15":"Pista2","ParticulaAgua":"Agua","WheelWater6":"Roda"}]},
        {"name":"Luz","components":[{"type":"Light"}]},
        {"name":"Pista","components":[{"type":"MaterialAsset"}]},{"name":"Pista2","components":[{"type":"MaterialAsset"}]},
        {"name":"Agua"},{"name":"Roda"}]})"),
                                       "Hud", "hud.json");
    ASSERT_TRUE(errors.empty()) << errors.front();
    rt.frame(1.0f / 60);
    auto* m = rt.findByPath("HUD")->GetComponent<game::A_MenuController>();
    struct Case {
        // A pointer to member lets one loop call differently named methods.
        void (game::A_MenuController::*preset)();
        int level;
        bool light, reflective, water;
    };
    // The effects come in at two steps: the light from level 2, the Standard road shader and the
    // water objects from level 3. Ultra goes straight to 5, so no preset here gives level 4.
    const Case cases[] = {
        {&game::A_MenuController::VeryLow, 0, false, false, false},
        {&game::A_MenuController::Low, 1, false, false, false},
        {&game::A_MenuController::Medium, 2, true, false, false},
        {&game::A_MenuController::High, 3, true, true, true},
        {&game::A_MenuController::Ultra, 5, true, true, true},
        {&game::A_MenuController::VeryUltra, 6, true, true, true},
    };
    // One controller runs the whole table, so after the first row each preset starts from what the
    // one before it left.
    for (const Case& c : cases) {
        (m->*c.preset)();
        EXPECT_EQ(engine::RenderGlobals::quality().getQualityLevel(), c.level);
        EXPECT_EQ(rt.findByPath("Luz")->GetComponent<engine::Light>()->enabled(), c.light) << c.level;
        for (const char* road : {"Pista", "Pista2"})
            EXPECT_EQ(
                rt.findByPath(road)->GetComponent<engine::MaterialAsset>()->sharedMaterial()->shader(),
                c.reflective ? engine::Shader::Find("Standard") : engine::Shader::Find("Mobile/Diffuse"))
                << c.level;
        EXPECT_EQ(rt.findByPath("Agua")->activeSelf(), c.water) << c.level;
        EXPECT_EQ(rt.findByPath("Roda")->activeSelf(), c.water) << c.level;
    }
    engine::RenderGlobals::reset();
}

// The balance readout is written again only when the balance changes, but always shows it.
TEST(MoneyReadout, ShowsTheBalanceEveryFrameWhateverElseWroteThere) {
    engine::Runtime rt{engine::Runtime::Options{}};
    rt.log().echo = false;
    engine::registerInputTypes(rt.types());
    // The balance is static and outlives this runtime, so its value is kept and restored.
    const float saved = game::DataGame::Result;
    auto* m = rt.CreateGameObject("HUD")->AddComponent<game::A_MenuController>();
    engine::GameObject* readout = rt.CreateGameObject("Dinheiro");
    auto* text = readout->AddComponent<engine::Text>();
    m->Dinheiro = readout;
    struct Case {
        float balance;
        const char* overwritten;  // what something else wrote there before the frame
        const char* shown;
    };
    // Order matters: the first three rows keep 1234, so the third shows that foreign text is
    // replaced although the balance did not change. The minus goes before R$, negative zero prints
    // without one, and 1500000 gets two group dots.
    const Case cases[] = {
        {1234, "", "R$ 1.234"}, {1234, "", "R$ 1.234"}, {1234, "x", "R$ 1.234"},       {-80, "", "-R$ 80"},
        {0.0f, "", "R$ 0"},     {-0.0f, "", "R$ 0"},    {1500000, "", "R$ 1.500.000"},
    };
    for (const Case& c : cases) {
        game::DataGame::Result = c.balance;
        // An empty entry means leave the text as the last frame wrote it, not blank it.
        if (*c.overwritten) text->text = c.overwritten;
        rt.frame(1.0f / 60);
        EXPECT_EQ(text->text, c.shown) << c.balance;
    }
    game::DataGame::Result = saved;
}

}  // namespace

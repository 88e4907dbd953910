#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/RenderGlobals.h"
#include "engine/render/RenderTypes.h"
#include "game/ui/A_MenuController.h"

namespace {

TEST(QualityPresets, EachPresetSetsItsLevelAndTheSceneEffectsThatGoWithIt) {
    engine::Runtime rt{engine::Runtime::Options{}};
    rt.log().echo = false;
    engine::registerRenderTypes(rt.types());
    rt.types().registerComponent<game::A_MenuController>("A_MenuController");
    engine::RenderGlobals::reset();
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
        void (game::A_MenuController::*preset)();
        int level;
        bool light, reflective, water;
    };
    const Case cases[] = {
        {&game::A_MenuController::VeryLow, 0, false, false, false},
        {&game::A_MenuController::Low, 1, false, false, false},
        {&game::A_MenuController::Medium, 2, true, false, false},
        {&game::A_MenuController::High, 3, true, true, true},
        {&game::A_MenuController::Ultra, 5, true, true, true},
        {&game::A_MenuController::VeryUltra, 6, true, true, true},
    };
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

}  // namespace

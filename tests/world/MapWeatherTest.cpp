// The weather menu on the career map itself: every element a preset sets is there (both road surfaces,
// both waters, the night look of all four cameras), each preset puts up a sky of its own, and the light
// shafts follow the vehicle the player drives.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Runtime.h"
#include "engine/input/Button.h"
#include "engine/input/Text.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/PostProcessEffect.h"
#include "engine/render/RenderGlobals.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "game/economy/DataGame.h"
#include "game/registry/Registry.h"
#include "game/ui/Vehicle_Funcoes.h"
#include "game/world/LightManager.h"
#include "support/GameRuntime.h"

namespace {

// One runtime serves the whole test, so each preset is pressed on top of the one before it and has
// to undo what that one left as well as set its own look.
TEST(MapWeather, EveryPresetElementIsOnTheMapAndEachPresetPutsUpItsOwnSky) {
    // The game data is static and outlives a runtime. Clearing it here and again at the end keeps
    // values from passing between this test and others in the same process.
    game::DataGame::reset();
    auto runtime = test_support::makeContentRuntime(3);
    engine::Runtime& rt = *runtime;
    const auto errors = rt.loadSceneNow("Mapa");
    ASSERT_TRUE(errors.empty()) << errors.front();
    for (int i = 0; i < 3; ++i) rt.frame(1.0f / 30.0f);
    auto* w = rt.findByPath("Truck")->GetComponent<game::Vehicle_Funcoes>();
    ASSERT_NE(w, nullptr);
    // The fields have different types, so they are held as plain const void pointers and one loop
    // can test them all for null. The loop uses EXPECT, so a single run names every field that is
    // unset.
    const std::pair<const char*, const void*> fields[] = {{"Chuva", w->Chuva},
                                                          {"VidroMolhado", w->VidroMolhado},
                                                          {"LuzesNoite", w->LuzesNoite},
                                                          {"LuzExterna", w->LuzExterna},
                                                          {"SomDia", w->SomDia},
                                                          {"SomNoite", w->SomNoite},
                                                          {"LDia", w->LDia},
                                                          {"LNoite", w->LNoite},
                                                          {"LChuva", w->LChuva},
                                                          {"Camera1", w->Camera1},
                                                          {"Camera2", w->Camera2},
                                                          {"CameLivre", w->CameLivre},
                                                          {"CameraPersona", w->CameraPersona},
                                                          {"Agua", w->Agua},
                                                          {"AguaAmarelada", w->AguaAmarelada},
                                                          {"PistaMolhada", w->PistaMolhada},
                                                          {"PistaMolhada2", w->PistaMolhada2},
                                                          {"PistaSeca", w->PistaSeca},
                                                          {"PistaSeca2", w->PistaSeca2},
                                                          {"ParticulaAgua", w->ParticulaAgua}};
    for (auto [name, p] : fields) EXPECT_NE(p, nullptr) << name << " is not set on the map";
    ASSERT_NE(w->Camera2, nullptr);
    // One object bound to both fields of a pair would pass the null checks above, so the pairs are
    // also compared with each other.
    EXPECT_NE(w->Camera1, w->Camera2);
    EXPECT_NE(w->Agua, w->AguaAmarelada);

    // A failed ASSERT inside a lambda leaves only the lambda, not the test. The frame after the
    // press lets the scene update before anything is checked.
    auto press = [&](const std::string& button) {
        engine::GameObject* b = rt.findByPath("HUD/Tempo/" + button);
        ASSERT_NE(b, nullptr) << button;
        b->GetComponent<engine::Button>()->Press();
        rt.frame(1.0f / 30.0f);
    };
    auto sky = [] { return engine::RenderGlobals::settings().skybox; };
    // Gives an empty string both when there is no sky and when the sky has no picture, so the loop
    // below checks separately that a sky exists.
    auto skyPicture = [&]() -> std::string {
        auto s = sky();
        return s && s->mainTexture ? s->mainTexture->name : "";
    };
    rt.findByPath("HUD/Funcoes/DiaeNoite")->GetComponent<engine::Button>()->Press();

    // A null picture leaves the name unchecked. MSol uses it because its sky varies from press to
    // press; the repeated presses further down cover it.
    struct Row {
        const char* button;
        bool rain, night;
        const char* picture;  // what the sky shows: part of the picture's name, "" = the plain sky
    };
    // The order makes the flags change between rows: rain goes on, off, on, off, so wet and dry
    // roads swap at every step, while night must come on at MNoite, survive the change to
    // MNoiteChuva and go off at MSol.
    const Row rows[] = {{"MChuva", true, false, "ceu_chuva"},
                        {"MNoite", false, true, ""},
                        {"MNoiteChuva", true, true, "ceu_noite_chuva"},
                        {"MSol", false, false, nullptr}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        press(r.button);
        EXPECT_EQ(w->PistaMolhada->activeSelf(), r.rain);
        EXPECT_EQ(w->PistaMolhada2->activeSelf(), r.rain);
        EXPECT_EQ(w->PistaSeca->activeSelf(), !r.rain);
        EXPECT_EQ(w->PistaSeca2->activeSelf(), !r.rain);
        for (engine::PostProcessEffect* e : {w->Camera1, w->Camera2, w->CameLivre, w->CameraPersona})
            EXPECT_EQ(e->enabled(), r.night) << e->gameObject()->path();
        ASSERT_NE(sky(), nullptr) << "the preset put up no sky";
        if (r.picture) {
            // The names tell the two rain skies apart: "ceu_noite_chuva" does not contain
            // "ceu_chuva", so a night rain sky left up by day would fail here.
            EXPECT_NE(skyPicture().find(r.picture), std::string::npos) << skyPicture();
            // Searching for an empty string succeeds in any name, so the check above proves
            // nothing for MNoite. The plain sky needs this exact comparison.
            if (!*r.picture) {
                EXPECT_EQ(skyPicture(), "");
            }
        }
        EXPECT_FALSE(rt.findByPath("HUD/Tempo/NumeroCeu")->GetComponent<engine::Text>()->text.empty());
    }
    // The sun's skies: over a few presses more than one of them comes up.
    std::set<std::string> seen;
    // The set keeps each name once, and a sky without a picture would count as one empty name.
    // Asking for two different names in twelve presses leaves room for repeats.
    for (int i = 0; i < 12; ++i) {
        press("MSol");
        seen.insert(skyPicture());
    }
    EXPECT_GE(seen.size(), 2u);

    // By day the shafts are off; they measure against the vehicle driven: the car switched to, then the
    // truck again.
    auto* manager = rt.findByPath("Mapa/LuzesNoite")->GetComponent<game::LightManager>();
    // With an empty list the loop in switchTo would compare nothing and the test would pass
    // without checking a single shaft.
    ASSERT_FALSE(manager->lighShaft.empty());
    // Presses a switch button, runs three frames for the change to reach the shafts, then compares
    // addresses: each target must be the transform of the vehicle itself, not just one at the same
    // place.
    auto switchTo = [&](const char* button, const char* vehicle) {
        rt.findByPath(std::string("VehicleSwitch/Canvas/Default/") + button)
            ->GetComponent<engine::Button>()
            ->Press();
        for (int i = 0; i < 3; ++i) rt.frame(1.0f / 30.0f);
        for (game::LightShaft* shaft : manager->lighShaft)
            ASSERT_EQ(shaft->target, &rt.findByPath(vehicle)->transform()) << shaft->gameObject()->path();
    };
    // The order matters: the second call steps back from the car that the first one selected.
    switchTo("nextVehicle", "DefaultsCar");
    switchTo("previousVehicle", "Truck");
    game::DataGame::reset();
}

}  // namespace

/*
 * Checks the garage components that move things: the Teleporte zone, the two reset components and
 * the spawn menu. Each test loads a JSON scene into a GarageWorld, plays frames or presses a
 * button, and compares positions within small tolerances. Vehicles have gravity switched off, so a
 * body stays where it was put. Their colliders are on child objects, which lets a test tell moving
 * the body from moving only the part that touched the zone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/input/Button.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/garage/SpawnInicial.h"
#include "game/garage/Teleporte.h"
#include "support/GameRuntime.h"

namespace {

using engine::Json;
using engine::Vector3;

Json box(const std::string& name, Vector3 pos, Vector3 size, Json extra = Json::array(),
         const char* tag = nullptr) {
    Json comps = {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}};
    for (auto& c : extra) comps.push_back(c);
    Json o = {{"name", name}, {"position", {pos.x, pos.y, pos.z}}, {"components", comps}};
    if (tag) o["tag"] = tag;
    return o;
}

// A body whose colliders sit on child objects, as a vehicle's do.
Json vehicle(Vector3 pos) {
    return {{"name", "Carro"},
            {"tag", "Player"},
            {"position", {pos.x, pos.y, pos.z}},
            {"components", {{{"type", "Rigidbody"}, {"mass", 1000}, {"useGravity", false}}}},
            {"children",
             {box("Cabine", {0, 0.5f, 1.5f}, {2, 1, 1}, Json::array(), "Player"),
              box("Carroceria", {0, 0.5f, -1.5f}, {2, 1, 3}, Json::array(), "Player")}}};
}

struct GarageWorld : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rodovia_garage_" + std::to_string(::getpid()));
    std::unique_ptr<engine::Runtime> rt = test_support::makeGameRuntime(dir);
    GarageWorld() { rt->log().echo = false; }
    ~GarageWorld() override {
        rt.reset();
        std::filesystem::remove_all(dir);
    }
    void load(Json objects) {
        auto errors = rt->loadSceneFromJson({{"objects", objects}}, "Garagem", "garagem.json");
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    void seconds(float s) {
        // Rounds to whole frames; the added 0.5 keeps 0.2 s at 12 frames even if the product comes
        // out just under 12.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) rt->frame(1.0f / 60);
    }
    engine::GameObject* at(const std::string& p) { return rt->findByPath(p); }
    Vector3 pos(const std::string& p) { return at(p)->transform().position(); }
};

// The scene settings are the opposite of what Teleporte needs: the collider is not marked as a
// trigger, and the sound starts by itself and loops, so a test can see the component change them.
// The box covers x from -3 to 3 and z from -4 to 4: a vehicle at the origin is inside from the
// start, and one at x = 30 is well outside.
Json zone(Json destinos, bool once) {
    return {{"name", "Zona"},
            {"position", {0, 0.5, 0}},
            {"components",
             {{{"type", "BoxCollider"}, {"size", {6, 3, 8}}},
              {{"type", "AudioSource"}, {"clip", "indicator"}, {"playOnAwake", true}, {"loop", true}},
              {{"type", "MeshFilter"}, {"primitive", "Cube"}},
              {{"type", "MeshRenderer"}},
              {{"type", "Teleporte"},
               {"destinos", destinos},
               {"audioTeleporte", "indicator"},
               {"destruirAoColidir", once}}}}};
}

TEST_F(GarageWorld, TeleportMovesTheWholeVehicleNotTheColliderThatEntered) {
    load({vehicle({0, 0.5f, 0}),
          zone({"Destino"}, false),
          {{"name", "Destino"}, {"position", {100, 2, 50}}, {"rotation", {0, 90, 0}}}});
    // Both child colliders lie in the zone. Whichever is reported, the root object Carro has to
    // take the destination's position and heading.
    seconds(0.2f);
    EXPECT_NEAR((pos("Carro") - Vector3(100, 2, 50)).magnitude(), 0.0f, 0.05f);
    EXPECT_NEAR(at("Carro")->transform().eulerAngles().y, 90.0f, 0.5f);
    // The colliders stay where they belong on the vehicle.
    EXPECT_NEAR((at("Carro/Cabine")->transform().localPosition() - Vector3(0, 0.5f, 1.5f)).magnitude(), 0.0f,
                1e-4f);
    EXPECT_NEAR((at("Carro/Carroceria")->transform().localPosition() - Vector3(0, 0.5f, -1.5f)).magnitude(),
                0.0f, 1e-4f);
    // Its own sound was set not to start by itself or loop; the teleport played it once.
    auto* src = at("Zona")->GetComponent<engine::AudioSource>();
    EXPECT_FALSE(src->loop);
    EXPECT_FALSE(src->playOnAwake);
    EXPECT_TRUE(at("Zona")->GetComponent<engine::BoxCollider>()->isTrigger);
}

TEST_F(GarageWorld, AnEmptyDestinationMovesNothingButStillPlaysTheSound) {
    load({vehicle({30, 0.5f, 0}), zone({nullptr}, false)});
    seconds(0.1f);
    EXPECT_FALSE(at("Zona")->GetComponent<engine::AudioSource>()->isPlaying());  // silent until used
    // Moved in by hand, since the vehicle starts outside. It then stays at (0, 0.5, 0), whose
    // length is the 0.5 checked below.
    at("Carro")->transform().setPosition({0, 0.5f, 0});
    seconds(0.1f);
    EXPECT_NEAR(pos("Carro").magnitude(), 0.5f, 0.05f);
    EXPECT_TRUE(at("Zona")->GetComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(GarageWorld, AOneUseZoneServesOneEntryStopsDrawingAndGoesFiveSecondsLater) {
    load({vehicle({0, 0.5f, 0}),
          zone({"Destino"}, true),
          {{"name", "Destino"}, {"position", {100, 0.5, 0}}},
          vehicle({60, 0.5f, 0})});
    // Both vehicles are named Carro: the plain path finds the first one, and Carro#2 the second.
    seconds(0.1f);
    EXPECT_NEAR(pos("Carro").x, 100.0f, 0.05f);
    auto* tp = at("Zona")->GetComponent<game::Teleporte>();
    EXPECT_TRUE(tp->rotinaIniciada);
    EXPECT_FALSE(at("Zona")->GetComponent<engine::MeshRenderer>()->enabled());
    // A second vehicle driven into the zone now stays where it is.
    engine::GameObject* second = rt->findByPath("Carro#2");
    second->transform().setPosition({0, 0.5f, 0});
    seconds(0.2f);
    EXPECT_NEAR(second->transform().position().x, 0.0f, 0.05f);
    // Played so far: 0.1 + 0.2 + 4.5 = 4.8 s, just short of five. The next 0.4 s brings it to 5.2
    // s.
    seconds(4.5f);
    EXPECT_TRUE(rt->isAlive(at("Zona")));
    seconds(0.4f);
    EXPECT_FALSE(rt->isAlive(at("Zona")));
}

TEST_F(GarageWorld, RPutsPositionAndRotationBackAnEndMarkerOnlyThePosition) {
    load({{{"name", "Caixa"},
           {"position", {1, 2, 3}},
           {"rotation", {0, 30, 0}},
           {"components", {{{"type", "Reposicionar"}}}}},
          {{"name", "Modelo"},
           {"position", {-20, 0.5, 0}},
           {"components",
            {{{"type", "Rigidbody"}, {"useGravity", false}},
             {{"type", "BoxCollider"}},
             {{"type", "ResetModelo"}}}}},
          {{"name", "Fim"},
           {"tag", "End"},
           {"position", {-20, 0.5, 40}},
           {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {4, 4, 4}}}}}}});
    // Lets both components run at the poses given in the scene before anything is moved away.
    seconds(0.1f);
    at("Caixa")->transform().SetPositionAndRotation({9, 9, 9}, engine::Quaternion::Euler(0, 120, 0));
    // The key event is only queued here, so frames have to follow for it to take effect. The
    // release is queued afterwards so that R does not stay down for the rest of the test.
    engine::Input::instance()->queueKey(engine::KeyCode::R, true);
    seconds(0.05f);
    engine::Input::instance()->queueKey(engine::KeyCode::R, false);
    EXPECT_NEAR((pos("Caixa") - Vector3(1, 2, 3)).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(at("Caixa")->transform().eulerAngles().y, 30.0f, 0.01f);

    // Puts the model inside the End trigger, which spans z from 38 to 42. Its position goes back
    // to the start, but the heading of 45 stays.
    at("Modelo")->transform().SetPositionAndRotation({-20, 0.5f, 40}, engine::Quaternion::Euler(0, 45, 0));
    seconds(0.1f);
    EXPECT_NEAR((pos("Modelo") - Vector3(-20, 0.5f, 0)).magnitude(), 0.0f, 0.05f);
    EXPECT_NEAR(at("Modelo")->transform().eulerAngles().y, 45.0f, 0.5f);
}

TEST_F(GarageWorld, EachSpawnButtonPlacesTheTruckWithItsHeadingAndItsFerry) {
    Json buttons = Json::array();
    // names, fields and yaws run in parallel: entry i of each belongs to the same button. The yaws
    // are used only as expected values; the scene gives SpawnInicial positions but no angles.
    const char* names[] = {"Cargo",      "BrLog",    "AlpTrans", "FazCorvelo", "FazRDS",
                           "Madeireira", "NuvarMax", "Garage",   "Ilha",       "Deltaa"};
    const char* fields[] = {"PosCargo",      "PosBrLog",    "PosAlpTrans", "PosFazCorvelo", "PosFazRDS",
                            "PosMadeireira", "PosNuvarMax", "PosGarage",   "PosIlha",       "PosDeltaa"};
    const float yaws[] = {294, 49.5f, 270, 266, 49.5f, 27.7f, 180, 90, 190, 90};
    Json sc = {{"type", "SpawnInicial"},
               {"Caminhao", "Carro"},
               {"TelaSpawn", "Tela"},
               {"BalsaCidade", "BalsaCidade"},
               {"BalsaIlha", "BalsaIlha"}};
    for (int i = 0; i < 10; ++i) {
        buttons.push_back({{"name", names[i]}, {"components", {{{"type", "Button"}}}}});
        sc[names[i]] = std::string("Tela/") + names[i];
        // Each button gets a different place, so a swapped field would show: Ilha, at i = 8, gets
        // (800, 1, -400).
        sc[fields[i]] = {100.0 * i, 1, -50.0 * i};
    }
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(names[i]);
        // Reloaded for each button, because a press hides the menu, moves the truck and switches
        // on a ferry.
        load({vehicle({0, 0.5f, 0}),
              {{"name", "Inicio"}, {"components", {sc}}},
              {{"name", "Tela"}, {"components", {{{"type", "Canvas"}}}}, {"children", buttons}},
              {{"name", "BalsaCidade"}, {"active", false}},
              {{"name", "BalsaIlha"}, {"active", false}}});
        seconds(0.05f);
        // Gives the truck a speed, so that the zero checked below proves that the spawn stops it.
        at("Carro")->GetComponent<engine::Rigidbody>()->setVelocity({5, 0, 0});
        // Press() takes effect at once. No frame is played before the checks, so no physics step
        // can alter the result.
        at(std::string("Tela/") + names[i])->GetComponent<engine::Button>()->Press();
        EXPECT_FALSE(at("Tela")->activeSelf());
        EXPECT_NEAR((pos("Carro") - Vector3(100.0f * i, 1, -50.0f * i)).magnitude(), 0.0f, 1e-3f);
        Vector3 e = at("Carro")->transform().eulerAngles();
        EXPECT_NEAR(e.y, yaws[i], 0.05f);
        EXPECT_NEAR(e.x, 0.0f, 0.01f);
        EXPECT_EQ(at("Carro")->GetComponent<engine::Rigidbody>()->velocity().magnitude(), 0.0f);
        bool island = std::string(names[i]) == "Ilha";
        EXPECT_EQ(at("BalsaIlha")->activeSelf(), island);
        EXPECT_EQ(at("BalsaCidade")->activeSelf(), !island);
    }
}

}  // namespace

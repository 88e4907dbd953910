/*
 * Exercises the workshop components through the engine runtime, with each scene written as JSON in
 * the test instead of read from a level file. Small builders put together the object tree, the
 * fixture loads it into a fresh runtime, and frames are stepped at a fixed 60 per second so that
 * physics and timers advance by known amounts. Tests call the component methods directly and then
 * read the result from the scene: active flags, transforms, wheel settings and materials. Objects
 * are wired to one another by path strings, so renaming a node means changing the component fields
 * and the test lookups that name it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/input/Slider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/Shader.h"
#include "game/economy/OffCanvas.h"
#include "game/garage/Escala.h"
#include "game/garage/EscalaChassis.h"
#include "game/garage/Oficina.h"
#include "game/garage/SuspOficina.h"
#include "game/garage/TrocaShader.h"
#include "support/GameRuntime.h"

namespace {

using engine::Json;
using engine::Vector3;

// Callers write {} where a node has no components or children; that arrives as null and is
// replaced by an empty array, so both keys hold a list when the caller passes nothing. The
// "active" key is written only for nodes that start hidden.
Json node(const std::string& name, Json comps = Json::array(), Json kids = Json::array(),
          bool active = true) {
    Json o = {{"name", name},
              {"components", comps.is_null() ? Json::array() : comps},
              {"children", kids.is_null() ? Json::array() : kids}};
    if (!active) o["active"] = false;
    return o;
}

// The range is fixed at 0 to 1, so values set by the tests have to lie inside it.
Json sliderNode(const std::string& name, float v) {
    return node(name, {{{"type", "Slider"}, {"minValue", 0.0}, {"maxValue", 1.0}, {"value", v}}});
}

Json button(const std::string& name, bool active = true) {
    return node(name, {{{"type", "Button"}}}, Json::array(), active);
}

// The real fleet truck on flat ground with the workshop's accessories, as the driving scenes give them.
Json workshopScene() {
    // This subtree becomes a child of PlayerVehicle below, which is why the Oficina fields reach
    // it as PlayerVehicle/Acessorios/... The mud flaps and both deflectors start hidden, so a test
    // that finds one shown knows that a call switched it on.
    Json accessories = node(
        "Acessorios", {{{"type", "EncaixeAcessorios"}}},
        {node("Lameiro", {}, {node("Esq"), node("Dir")}, false), node("AntenaPx", {}, {}, false),
         node("Defletor1", {}, {}, false), node("Defletor2", {}, {}, false),
         node("LuzInterna", {{{"type", "Light"}, {"lightType", "Point"}}}),
         node("Projetor", {{{"type", "MaterialAsset"}}}), node("ColorLight", {{{"type", "MaterialAsset"}}})});
    // In each accessory pair the On button starts visible and the Off button hidden, matching
    // accessories that are not fitted yet. Both suspension sliders start at 0.2, the baseline for
    // the height checks.
    Json ui = node("UI", {},
                   {node("Prompt"), node("Menu", {}, {}, false), node("Titulo", {}, {}, false),
                    node("Suspension", {}, {}, false), sliderNode("Frente", 0.2f), sliderNode("Tras", 0.2f),
                    button("LameiroOn"), button("LameiroOff", false), button("D1On"), button("D1Off", false),
                    button("D2On"), button("D2Off", false), button("Sair"), button("Nao")});
    // Mind the shifted numbering: the Defletor fields without a digit are wired to the D1 buttons
    // of the first deflector, while Defletor1Comprado and Defletor1Desativado are wired to the D2
    // buttons of the second.
    Json oficina = {{"type", "Oficina"},
                    {"Caminhão", "PlayerVehicle"},
                    {"PosicaoRotação", {50, 1.2, 50}},
                    {"CameraOficina", "CameraOficina"},
                    {"OficinaInterna", "Interior"},
                    {"MapaNeb", "Mapa"},
                    {"Chuva", "Chuva"},
                    {"Default", "HUD"},
                    {"CanvasDesejaEntrar", "UI/Prompt"},
                    {"CuboDesativa", "Zona"},
                    {"IconeOficina", "Icone"},
                    {"TempoDaImagem", 2.0},
                    {"Não", "UI/Nao"},
                    {"VoltarMenu", "UI/Sair"},
                    {"CanvasInicial", "UI/Menu"},
                    {"OficinaEntra", "UI/Titulo"},
                    {"Suspension", "UI/Suspension"},
                    {"EixoFrente", "UI/Frente"},
                    {"EixoTras", "UI/Tras"},
                    {"Lameiro", "PlayerVehicle/Acessorios/Lameiro"},
                    {"Defletor1", "PlayerVehicle/Acessorios/Defletor1"},
                    {"Defletor2", "PlayerVehicle/Acessorios/Defletor2"},
                    {"LameiroComprado", "UI/LameiroOn"},
                    {"LameiroDesativado", "UI/LameiroOff"},
                    {"DefletorComprado", "UI/D1On"},
                    {"DefletorDesativado", "UI/D1Off"},
                    {"Defletor1Comprado", "UI/D2On"},
                    {"Defletor1Desativado", "UI/D2Off"},
                    {"LuzInterna", "PlayerVehicle/Acessorios/LuzInterna"},
                    {"Projetor", "PlayerVehicle/Acessorios/Projetor"},
                    {"ColorLight", "PlayerVehicle/Acessorios/ColorLight"}};
    // Both floors are 1 m thick boxes centred at y -0.5, so their tops lie at y 0 and the truck
    // can be set down at 1.2 on either. The trigger zone reaches 15 m from the origin in x and z:
    // the truck starts inside it, and the stand at (50, 50) is well outside.
    return {{"objects",
             {{{"name", "Mapa"},
               {"children",
                {{{"name", "Chao"},
                  {"position", {0, -0.5, 0}},
                  {"components", {{{"type", "BoxCollider"}, {"size", {400, 1, 400}}}}}}}}},
              {{"name", "Interior"},
               {"active", false},
               {"children",
                {{{"name", "Piso"},
                  {"position", {50, -0.5, 50}},
                  {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}}}}}},
              {{"name", "PlayerVehicle"},
               {"template", "fleet_truck"},
               {"tag", "Player"},
               {"position", {0, 1.2, 0}},
               {"children", {accessories}}},
              node("CameraOficina", {{{"type", "Camera"}}}, {}, false),
              node("Chuva"),
              node("HUD"),
              node("Icone"),
              {{"name", "Zona"},
               {"position", {0, 1, 0}},
               {"components",
                {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {30, 6, 30}}},
                 {{"type", "OffCanvas"}, {"Canvas1", "UI/Prompt"}}}}},
              ui,
              node("Oficina", {oficina})}}};
}

// Gives each test its own runtime and directory, so nothing a test changes in the scene carries
// over to the next.
struct WorkshopFixture : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's files. This
    // member must stay declared before rt, whose initializer uses it.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rodovia_workshop_" + std::to_string(::getpid()));
    std::unique_ptr<engine::Runtime> rt = test_support::makeGameRuntime(dir);
    WorkshopFixture() { rt->log().echo = false; }
    // The runtime has to go first: left to normal member destruction, it would outlive this body
    // and still exist while its directory is being deleted.
    ~WorkshopFixture() override {
        rt.reset();
        std::filesystem::remove_all(dir);
    }
    // A fatal gtest assertion needs a void function and returns from this helper only. The message
    // shows at most the first two load errors.
    void load(const Json& scene) {
        auto errors = rt->loadSceneFromJson(scene, "Oficina", "oficina.json");
        ASSERT_TRUE(errors.empty()) << errors.front() << (errors.size() > 1 ? "\n" + errors[1] : "");
    }
    // Adding 0.5 rounds to the nearest whole frame instead of cutting off: 0.05 s gives 3 frames
    // and 0.7 s gives 42, even if the float product falls just below the whole number.
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) rt->frame(1.0f / 60);
    }
    engine::GameObject* at(const std::string& p) { return rt->findByPath(p); }
    // The path must name an existing object, since the result of the lookup is used directly; the
    // same holds for the component accessors below.
    bool shown(const std::string& p) { return at(p)->activeSelf(); }
    game::Oficina& oficina() { return *at("Oficina")->GetComponent<game::Oficina>(); }
    engine::Slider& slider(const std::string& p) { return *at(p)->GetComponent<engine::Slider>(); }
    float height() { return at("PlayerVehicle")->transform().position().y; }
};

TEST_F(WorkshopFixture, SuspensionSlidersSetEachAxlesTravelOnTheLiveTruckEveryFrame) {
    load(workshopScene());
    // The truck needs time to settle on its springs, otherwise the height stored below would be
    // that of a truck still moving.
    seconds(2.0f);
    game::Oficina& o = oficina();
    // Checked with ASSERT because the loops below would pass without testing anything if the wheel
    // lists were empty.
    ASSERT_EQ(o.RodasFrente.size(), 2u);  // found on the truck: the steered axle, then the two rear axles
    ASSERT_EQ(o.RodasTras.size(), 4u);
    const float low = height();
    slider("UI/Frente").SetValue(0.6f);  // dragged while the panel is closed
    slider("UI/Tras").SetValue(0.5f);
    // Three frames are enough for the sliders to reach the wheels; the body's slower response is
    // measured separately after three more seconds.
    seconds(0.05f);
    for (auto* w : o.RodasFrente) EXPECT_FLOAT_EQ(w->suspensionDistance, 0.6f);
    for (auto* w : o.RodasTras) EXPECT_FLOAT_EQ(w->suspensionDistance, 0.5f);
    seconds(3.0f);
    EXPECT_GT(height(), low + 0.1f) << "longer travel lifts the truck on its springs";
    // 0.1 is below the starting 0.2, so the truck must sink under its first resting height, not
    // merely come down from the raised one.
    slider("UI/Frente").SetValue(0.1f);
    slider("UI/Tras").SetValue(0.1f);
    seconds(3.0f);
    EXPECT_LT(height(), low - 0.03f);
}

TEST_F(WorkshopFixture, AccessoriesSwitchOnTheTruckAndKeepOneButtonOfEachPair) {
    load(workshopScene());
    seconds(0.1f);
    game::Oficina& o = oficina();
    o.AtivarLameiro();
    EXPECT_TRUE(shown("PlayerVehicle/Acessorios/Lameiro"));
    EXPECT_FALSE(shown("UI/LameiroOn"));
    EXPECT_TRUE(shown("UI/LameiroOff"));
    // The mud flaps hang behind the last axle, on both sides.
    engine::Transform& truck = at("PlayerVehicle")->transform();
    // Finds the rearmost wheel as the smallest z in the truck's own space, where forward is +z.
    // The large start value is replaced by the first wheel, and using local coordinates makes the
    // result independent of where the truck stands or faces.
    float rear = 1e9f;
    for (auto* w : o.RodasTras)
        rear = std::min(rear, truck.InverseTransformPoint(w->transform().position()).z);
    Vector3 left =
        truck.InverseTransformPoint(at("PlayerVehicle/Acessorios/Lameiro/Esq")->transform().position());
    Vector3 right =
        truck.InverseTransformPoint(at("PlayerVehicle/Acessorios/Lameiro/Dir")->transform().position());
    EXPECT_LT(left.z, rear - 0.4f);
    EXPECT_LT(left.x, -0.8f);
    EXPECT_GT(right.x, 0.8f);
    o.DesativarLameir();
    EXPECT_FALSE(shown("PlayerVehicle/Acessorios/Lameiro"));
    EXPECT_TRUE(shown("UI/LameiroOn"));
    EXPECT_FALSE(shown("UI/LameiroOff"));
    // The second deflector takes the first one's place, whose buttons stay as they were.
    o.AtivarDefletor();
    // Only the models exclude each other. Defletor1 is hidden here although its Off button stays
    // visible, so the buttons alone don't tell which deflector is mounted.
    o.AtivarDefletor1();
    EXPECT_TRUE(shown("PlayerVehicle/Acessorios/Defletor2"));
    EXPECT_FALSE(shown("PlayerVehicle/Acessorios/Defletor1"));
    EXPECT_TRUE(shown("UI/D1Off"));
    // Light colours.
    o.CAzul();
    EXPECT_EQ(at("PlayerVehicle/Acessorios/LuzInterna")->GetComponent<engine::Light>()->color, o.Azul);
    o.FarolVermelho();
    // The lens colour is written twice, as base colour and as emission, and both must follow the
    // chosen colour.
    auto lens =
        at("PlayerVehicle/Acessorios/ColorLight")->GetComponent<engine::MaterialAsset>()->sharedMaterial();
    EXPECT_EQ(lens->color, o.Vermelho);
    EXPECT_EQ(lens->getColor("_Emission"), o.Vermelho);
}

TEST_F(WorkshopFixture, EnteringPutsTheTruckOnTheStandAndLeavingKeepsThePromptAwayForAWhile) {
    load(workshopScene());
    seconds(1.0f);
    EXPECT_TRUE(shown("UI/Prompt"));  // the truck stands in the zone
    oficina().AbreOficina();
    // No frame has run since the call, so the truck must already be exactly at the configured
    // position; the looser tolerance further down allows for physics after a second of simulation.
    EXPECT_NEAR((at("PlayerVehicle")->transform().position() - Vector3(50, 1.2f, 50)).magnitude(), 0.0f,
                1e-3f);
    // Hiding the map takes its ground collider away too, so from here on the truck is carried by
    // the floor of the interior.
    EXPECT_FALSE(shown("Mapa"));
    EXPECT_TRUE(shown("Interior") && shown("CameraOficina") && shown("UI/Menu") && shown("UI/Titulo"));
    EXPECT_FALSE(shown("HUD") || shown("Chuva") || shown("Zona") || shown("UI/Prompt"));
    seconds(1.0f);
    EXPECT_NEAR(at("PlayerVehicle")->transform().position().x, 50.0f, 0.2f);  // resting on the stand
    oficina().AbreSuspensão();
    EXPECT_FALSE(shown("UI/Menu"));
    EXPECT_TRUE(shown("UI/Suspension"));
    oficina().FecharSuspensao();
    EXPECT_TRUE(shown("UI/Menu"));

    // Back at the door: declining runs the same leaving sequence.
    at("PlayerVehicle")->transform().setPosition({0, 1.2f, 0});
    oficina().DesativaCanvas();
    EXPECT_TRUE(shown("Mapa") && shown("HUD") && shown("Chuva") && shown("Zona"));
    EXPECT_FALSE(shown("Interior") || shown("CameraOficina") || shown("UI/Menu"));
    // The zone object is active again but its component is held disabled, which is what delays the
    // prompt.
    EXPECT_FALSE(at("Zona")->GetComponent<game::OffCanvas>()->enabled());
    // TempoDaImagem is 2 s: at 1.5 s the icon and prompt must still be hidden, and 0.7 s later, at
    // 2.2 s, both must be back.
    seconds(1.5f);
    EXPECT_FALSE(shown("UI/Prompt"));  // still inside the zone, but not asked again yet
    EXPECT_FALSE(shown("Icone"));
    seconds(0.7f);
    EXPECT_TRUE(shown("Icone"));
    EXPECT_TRUE(shown("UI/Prompt"));
}

// Covers three independent components in one small scene, without the truck or the workshop
// itself.
TEST_F(WorkshopFixture, RaisingStretchingAndTheReflectionsSwitch) {
    load({{"objects",
           {node("Corpo", {{{"type", "SuspOficina"}}}), sliderNode("S", 0.5f), node("Chassi"), node("Mover"),
            node("Esticar", {{{"type", "EscalaChassis"},
                              {"Min2", 1.0},
                              {"Max2", 2.0},
                              {"slider", "S"},
                              {"ChassisAumenta", "Chassi"},
                              {"ObjetoMover", "Mover"},
                              {"QuantidadeMoverY", 0.4}}}),
            node("Pintura", {{{"type", "MaterialAsset"}}}), button("Liga"), button("Desliga", false),
            node("Barra", {}, {}, false),
            node("Troca", {{{"type", "TrocaShader"},
                            {"Base", "Pintura"},
                            {"SliderReflexos", "Barra"},
                            {"AtivaReflexos", "Liga"},
                            {"DesativaReflexos", "Desliga"}}})}}});
    seconds(0.05f);
    auto* up = at("Corpo")->GetComponent<game::SuspOficina>();
    // No frames run inside the loop, so the height comes from the calls alone: twenty steps of
    // 0.05 make 1.0, and one step down leaves 0.95.
    for (int i = 0; i < 20; ++i) up->Erguer();
    EXPECT_NEAR(at("Corpo")->transform().position().y, 1.0f, 1e-4f);
    up->Baixar();
    EXPECT_NEAR(at("Corpo")->transform().position().y, 0.95f, 1e-4f);

    // Created with the slider at 0.5: the object moved half way, and that is the new base.
    EXPECT_NEAR(at("Mover")->transform().localPosition().y, 0.2f, 1e-5f);
    // Half way between Min2 = 1 and Max2 = 2. The 0.2 above is likewise the slider's 0.5 times
    // QuantidadeMoverY = 0.4.
    EXPECT_NEAR(at("Chassi")->transform().localScale().y, 1.5f, 1e-5f);
    auto* stretch = at("Esticar")->GetComponent<game::EscalaChassis>();
    slider("S").SetValue(0.0f);
    stretch->Mudar2();
    // The offset is counted from the new base of 0.2: slider 0 gives 0.2 + 0 × 0.4 = 0.2, and
    // slider 1 gives 0.2 + 1 × 0.4 = 0.6. Counting from the original position would give 0 and
    // 0.4.
    EXPECT_NEAR(at("Mover")->transform().localPosition().y, 0.2f, 1e-5f);
    slider("S").SetValue(1.0f);
    stretch->Mudar2();
    EXPECT_NEAR(at("Mover")->transform().localPosition().y, 0.6f, 1e-5f);

    // The material is fetched once, before the switch, so the later check also proves that the
    // shader changes on this same shared material and not on a replacement.
    auto paint = at("Pintura")->GetComponent<engine::MaterialAsset>()->sharedMaterial();
    EXPECT_EQ(paint->shader(), engine::Shader::Find("Mobile/Diffuse"));
    at("Troca")->GetComponent<game::TrocaShader>()->TrocaReflexos();
    EXPECT_EQ(paint->shader(), engine::Shader::Find("Standard"));
    EXPECT_FALSE(shown("Liga"));
    EXPECT_TRUE(shown("Desliga") && shown("Barra"));
}

}  // namespace

// The driving HUD on a small scene with the real truck: readouts for given vehicle states, the low-fuel
// warning, the driving / on-foot swap, the camera key, the function buttons, the three top layouts,
// towing, and the accident scenes' chance.
#include <gtest/gtest.h>

#include "../scene/SceneFixture.h"
#include "engine/input/Button.h"
#include "engine/input/Image.h"
#include "engine/input/Text.h"
#include "engine/physics/Rigidbody.h"
#include "game/economy/DataGame.h"
#include "game/ui/A_MenuController.h"
#include "game/ui/Vehicle_Funcoes.h"

namespace {

using engine::Json;
using engine::KeyCode;
using game::DataGame;
using game::Vehicle_Funcoes;
using scenetest::State;

Json widget(const std::string& name, Json components = Json::array(), Json children = Json::array(),
            bool active = true) {
    // Callers write {} where they have no components or children, and that arrives as a null
    // value. It is turned into an empty array here because insert throws on anything that isn't an
    // array.
    if (!components.is_array()) components = Json::array();
    if (!children.is_array()) children = Json::array();
    // The RectTransform goes in front, so it is listed before the Text, Image or Button that
    // shares the object.
    components.insert(components.begin(), Json{{"type", "RectTransform"}});
    return Json{{"name", name}, {"active", active}, {"components", components}, {"children", children}};
}
Json text(const std::string& name) {
    return widget(name, Json::array({{{"type", "Text"}}}));
}
// The image type is Filled because the fuel bars are checked through their fill amount.
Json image(const std::string& name) {
    return widget(name, Json::array({{{"type", "Image"}, {"imageType", "Filled"}}}));
}
Json button(const std::string& name, bool active = true) {
    return widget(name, Json::array({{{"type", "Image"}}, {{"type", "Button"}}}), Json::array(), active);
}

// Base for the HUD tests. The money in DataGame is static and outlives a scene, so it is reset
// both before and after each test; otherwise a tow in one test would change the balance in the
// next.
class HudTest : public scenetest::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        DataGame::reset();
    }
    // The reset comes after the base teardown, so that anything written while the scene goes down
    // is cleared too.
    void TearDown() override {
        SceneFixture::TearDown();
        DataGame::reset();
    }

    // The truck with the HUD component, the walker, a HUD canvas and two cameras of the HUD's own.
    void loadHud(Json extra = Json::array(), Json funcoes = Json::object(), Json truckSet = Json::object()) {
        // Default wiring of the HUD component, which sits on the truck itself and finds its
        // widgets by path from the scene root. A widget renamed in the list below must be renamed
        // here too.
        Json f = {{"type", "Vehicle_Funcoes"},
                  {"TextoVelocidade", "/HUD/Velocidade"},
                  {"TextoVelocidade2", "/HUD/Velocidade2"},
                  {"TextoMarchas", "/HUD/Marcha"},
                  {"TextoFuel", "/HUD/Fuel"},
                  {"TextoFuel3", "/HUD/Fuel3"},
                  {"Barra_Combustível", "/HUD/Barra"},
                  {"Barra_Combustível2", "/HUD/Barra2"},
                  {"ExibirAvisoFuel", "/HUD/Aviso"},
                  {"InteriorAgua", "/HUD/Agua"},
                  {"Guincho", "/HUD/Guincho"},
                  {"Limpadores", "/HUD/Limpadores"},
                  {"Cameraaa", "/HUD/Cameraaa"},
                  {"Oculta", "/HUD/Oculta"},
                  {"Ativa", "/HUD/Ativa"},
                  {"DesativaGuinho", "/HUD/TelaGuincho/Cancelar"},
                  {"Guinchar", "/HUD/TelaGuincho/Guinchar"},
                  {"StartEngine", "/HUD/StartEngine"},
                  {"Farol", "/HUD/Farol"},
                  {"Acelerador", "/HUD/Acelerador"},
                  {"CanvasPlayer", "/HUD/Pe"},
                  {"TelaGuincho", "/HUD/TelaGuincho"},
                  {"TelaGuinchoCarregamento", "/HUD/Carregando"},
                  {"Garagem", {100, 0.8, 50}},
                  {"TempoCarregamento", 2.0},
                  {"Carreta1", "/Carreta"}};
        // A test's own fields go in last: a key that is already present is replaced, and a new
        // one, such as "cameras", is added.
        for (auto& [k, v] : funcoes.items()) f[k] = v;
        // The warning, the water overlay, the on-foot panel, the tow screen, the loading screen
        // and the Ativa button start inactive, so a test can tell when the HUD turns them on.
        Json objects = Json::array(
            {ground(),
             Json{{"name", "MainControl"},
                  {"template", "MainControl"},
                  {"set",
                   {{":RodoSceneController.startingVehicleName", "Truck"},
                    {":RodoSceneController.player", "/Player"}}}},
             Json{{"name", "Player"}, {"template", "player"}, {"active", false}, {"position", {-3, 0.1, 0}}},
             Json{{"name", "Truck"},
                  {"template", "truck"},
                  {"position", {0, 0.8, 0}},
                  {"set", truckSet},
                  {"components", Json::array({f})}},
             Json{{"name", "Carreta"}, {"position", {400, 1, -300}}},
             Json{{"name", "CamA"}, {"components", Json::array({{{"type", "Camera"}}})}},
             Json{{"name", "CamB"}, {"components", Json::array({{{"type", "Camera"}}})}},
             Json{{"name", "CamC"}, {"components", Json::array({{{"type", "Camera"}}})}},
             Json{{"name", "HUD"},
                  {"components", Json::array({{{"type", "Canvas"}}})},
                  {"children",
                   Json::array({text("Velocidade"),
                                text("Velocidade2"),
                                text("Marcha"),
                                text("Fuel"),
                                text("Fuel3"),
                                image("Barra"),
                                image("Barra2"),
                                widget("Aviso", {}, {}, false),
                                widget("Agua", {}, {}, false),
                                button("Guincho"),
                                button("Limpadores"),
                                button("Cameraaa"),
                                button("Oculta"),
                                button("Ativa", false),
                                image("StartEngine"),
                                image("Farol"),
                                image("Acelerador"),
                                widget("Pe", {}, {}, false),
                                widget("TelaGuincho", {},
                                       Json::array({button("Cancelar"), button("Guinchar")}), false),
                                widget("Carregando", {}, {}, false)})}}});
        // Extra objects join the same load, so paths given in funcoes or truckSet can point at
        // them.
        for (auto& o : extra) objects.push_back(o);
        load(objects);
        frames(2);
    }
    Vehicle_Funcoes& hud() { return *object("Truck").GetComponent<Vehicle_Funcoes>(); }
    game::RodoVehicleController& truck() { return vehicle("Truck"); }
    std::string textOf(const std::string& path) { return object(path).GetComponent<engine::Text>()->text; }
    float fillOf(const std::string& path) { return object(path).GetComponent<engine::Image>()->fillAmount(); }
    bool shown(const std::string& path) { return object(path).activeSelf(); }
    // Presses the button component directly instead of sending a touch. Many tests check the
    // result with no frame in between, so those handlers have to act during the press.
    void click(const std::string& path) { object(path).GetComponent<engine::Button>()->Press(); }
};

TEST_F(HudTest, ReadoutsForGivenVehicleStates) {
    loadHud();
    // One row of the table: the vehicle state to set, then the texts, the bar fill and the water
    // overlay expected from it.
    struct Case {
        float kmh;
        int gear;
        float liters;
        int capacity;
        const char *speed, *speed2, *gearText, *fuel;
        float fill;
        bool water;
    };
    // The rows cover the edges. Speeds round to the nearest whole number (2.6 gives 3, 57.5 gives
    // 58), gear 0 reads N and -1 reads R. The fill is litres over capacity, 15 / 300 = 0.05, and
    // 400 litres in a 300 litre tank stops at 1. At 299.6 the text already says 300 L while the
    // bar is just short of full.
    const Case cases[] = {
        {0.0f, 0, 50.0f, 100, "0", "KM/H:  0", "N", "50 L", 0.5f, false},
        {2.6f, -1, 15.0f, 300, "3", "KM/H:  3", "R", "15 L", 0.05f, false},
        {3.0f, 1, 299.6f, 300, "3", "KM/H:  3", "1", "300 L", 299.6f / 300.0f, false},
        {57.5f, 3, 400.0f, 300, "58", "KM/H:  58", "3", "400 L", 1.0f, true},
        {110.2f, 12, 0.0f, 600, "110", "KM/H:  110", "12", "0 L", 0.0f, true},
    };
    game::RodoVehicleController& v = truck();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        v._fuel.capacityInLiters = c.capacity;
        // Two frames: the fuel text shows the value read on the frame before.
        for (int i = 0; i < 2; ++i) {
            // The state is written straight into the vehicle and onFrame is called by hand. No
            // simulation frame runs in between, so the truck's own update can't change the values
            // before the HUD reads them.
            v.KMh = c.kmh;
            v.currentGear = c.gear;
            v.currentFuelLiters = c.liters;
            hud().onFrame();
        }
        EXPECT_EQ(textOf("HUD/Velocidade"), c.speed);
        EXPECT_EQ(textOf("HUD/Velocidade2"), c.speed2);
        EXPECT_EQ(textOf("HUD/Marcha"), c.gearText);
        EXPECT_EQ(textOf("HUD/Fuel"), c.fuel);
        EXPECT_EQ(textOf("HUD/Fuel3"), c.fuel);
        EXPECT_NEAR(fillOf("HUD/Barra"), c.fill, 1e-5f);
        EXPECT_NEAR(fillOf("HUD/Barra2"), c.fill, 1e-5f);
        EXPECT_EQ(shown("HUD/Agua"), c.water);
    }
    // The text lags the bar by one frame.
    v.currentFuelLiters = 20;
    // One call is enough for the bar, which moves to 20 / 600, while the text still shows the 0
    // litres of the last table row.
    hud().onFrame();
    EXPECT_EQ(textOf("HUD/Fuel"), "0 L");
    EXPECT_NEAR(fillOf("HUD/Barra"), 20.0f / 600.0f, 1e-5f);
}

TEST_F(HudTest, LowFuelWarningShowsOncePerDropAndHidesAfterFiveSeconds) {
    loadHud();
    game::RodoVehicleController& v = truck();
    // Sets the fuel again before every frame, so that consumption by the truck can't make the
    // level drift across the threshold during a long wait.
    auto at = [&](float liters, int n = 1) {
        for (int i = 0; i < n; ++i) {
            v.currentFuelLiters = liters;
            frames(1);
        }
    };
    at(40);
    EXPECT_FALSE(shown("HUD/Aviso"));
    // The threshold itself counts as low: exactly 15 litres warns, and 15.01 further down is
    // already enough to re-arm.
    at(15);
    EXPECT_TRUE(shown("HUD/Aviso"));
    EXPECT_TRUE(hud().JaAvisou);
    // Four seconds of frames, with the warning still up. Together with the frame at 15 and the 61
    // below that makes 302 frames, just past the 300 of five seconds.
    at(10, 4 * 60);
    EXPECT_TRUE(shown("HUD/Aviso"));
    at(10, 61);
    EXPECT_FALSE(shown("HUD/Aviso"));  // five seconds, and not again while the tank stays low
    at(15.01f);
    EXPECT_FALSE(hud().JaAvisou);  // re-armed just above the threshold
    // At 16 litres the warning is armed again, so the next frame at 15 counts as a new drop.
    at(16);
    at(15);
    EXPECT_TRUE(shown("HUD/Aviso"));  // the second drop warns again
}

TEST_F(HudTest, TheDrivingHudSwapsOnlyOnARealEnterOrExit) {
    loadHud();
    ASSERT_EQ(truck()._vehicleState, State::isPlayer);
    // A control that was already disabled before must come back disabled.
    object("HUD/Farol").GetComponent<engine::Image>()->setEnabled(false);
    // Sums up the layout in four flags: the function button shown, the on-foot panel shown, and
    // whether the StartEngine and Farol images are enabled.
    auto drivingLayout = [&] {
        return std::make_tuple(shown("HUD/Guincho"), shown("HUD/Pe"),
                               object("HUD/StartEngine").GetComponent<engine::Image>()->enabled(),
                               object("HUD/Farol").GetComponent<engine::Image>()->enabled());
    };
    const auto driving = drivingLayout();
    EXPECT_EQ(driving, std::make_tuple(true, false, true, false));

    seconds(1.0f);
    press(KeyCode::T);  // out: the on-foot HUD
    ASSERT_EQ(truck()._vehicleState, State::isNull);
    // The swap flips each image instead of setting it. Farol was disabled by hand, so it reads
    // enabled on foot, and the flip on the way back in disables it again.
    EXPECT_EQ(drivingLayout(), std::make_tuple(false, true, false, true));

    // T far from the truck enters nothing, so nothing swaps.
    putPlayer({60, 0.1f, 60});
    frames(5);
    // The key alone must not flip the layout. If it did, the HUD would be out of step with the
    // vehicle state from here on, and each later enter or exit would show the wrong set.
    press(KeyCode::T);
    ASSERT_EQ(truck()._vehicleState, State::isNull);
    EXPECT_EQ(drivingLayout(), std::make_tuple(false, true, false, true));

    // Puts the player back within reach of the door, so this press really does enter.
    putPlayer(door("Truck", 0));
    seconds(1.0f);
    press(KeyCode::T);  // back in: exactly the driving HUD again
    ASSERT_EQ(truck()._vehicleState, State::isPlayer);
    EXPECT_EQ(drivingLayout(), driving);
}

TEST_F(HudTest, TheCameraKeySwitchesOneSetOfCameras) {
    // A truck with cameras of its own: the key switches the truck's camera once, the HUD's list stays.
    Json own = Json::array({Json{{"name", "VA"}, {"components", Json::array({{{"type", "Camera"}}})}},
                            Json{{"name", "VB"}, {"components", Json::array({{{"type", "Camera"}}})}}});
    // The HUD gets three cameras of its own and the truck gets two, so either list could answer
    // the key.
    loadHud(own, {{"cameras", {"/CamA", "/CamB", "/CamC"}}},
            {{":RodoVehicleController._cameras",
              {{"vehicleCameras", {{{"_camera", "/VA"}}, {{"_camera", "/VB"}}}}}}});
    // With fewer than two cameras the index expected below would equal the one before the press,
    // and the check would prove nothing.
    ASSERT_GT(truck().cameraCount(), 1);
    EXPECT_TRUE(shown("CamA"));
    EXPECT_FALSE(shown("CamB"));
    const int before = truck().indexCamera;
    press(KeyCode::C);
    // The truck's index moves on by one and wraps at the end. The HUD's index staying at 0 shows
    // that a single press isn't handled twice.
    EXPECT_EQ(truck().indexCamera, (before + 1) % truck().cameraCount());
    EXPECT_EQ(hud().currentCameraIndex, 0);
    EXPECT_TRUE(shown("CamA"));

    // Without cameras of its own, the HUD's cycle 0 → 1 → 2 → 0, by key and by button.
    truck()._cameras.vehicleCameras.clear();
    // With the truck's list empty, the same key now falls through to the HUD's cameras.
    press(KeyCode::C);
    EXPECT_EQ(hud().currentCameraIndex, 1);
    EXPECT_TRUE(shown("CamB"));
    EXPECT_FALSE(shown("CamA"));
    click("HUD/Cameraaa");
    EXPECT_EQ(hud().currentCameraIndex, 2);
    press(KeyCode::C);
    EXPECT_EQ(hud().currentCameraIndex, 0);
    EXPECT_TRUE(shown("CamA"));
    EXPECT_FALSE(shown("CamC"));
}

TEST_F(HudTest, HideAndShowHudDisableTheControlsAndColourThePedals) {
    // The two colours differ only in alpha, 0.8 and 0.2, so that one number tells which was
    // applied. The empty first argument is a null list and adds no objects.
    loadHud({}, {{"CorDoBotaoAtivo", {1, 1, 1, 0.8}}, {"CorDoBotaoPorra", {1, 1, 1, 0.2}}});
    click("HUD/Oculta");
    EXPECT_FALSE(object("HUD/StartEngine").GetComponent<engine::Image>()->enabled());
    EXPECT_FALSE(shown("HUD/Guincho"));
    // The two buttons stand in for each other: pressing one hides it and shows the other, so the
    // way back stays on screen.
    EXPECT_FALSE(shown("HUD/Oculta"));
    EXPECT_TRUE(shown("HUD/Ativa"));
    EXPECT_FLOAT_EQ(object("HUD/Acelerador").GetComponent<engine::Image>()->color.a, 0.2f);
    click("HUD/Ativa");
    EXPECT_TRUE(object("HUD/StartEngine").GetComponent<engine::Image>()->enabled());
    EXPECT_TRUE(shown("HUD/Guincho"));
    EXPECT_FALSE(shown("HUD/Ativa"));
    EXPECT_FLOAT_EQ(object("HUD/Acelerador").GetComponent<engine::Image>()->color.a, 0.8f);
}

TEST_F(HudTest, FreeLookSwitchesToTheOrbitCameraAndBack) {
    // The orbit camera starts inactive. Pressing CamLivre is what brings it up.
    Json look =
        Json{{"name", "Livre"},
             {"active", false},
             {"components",
              Json::array({{{"type", "Camera"}}, {{"type", "FreeLookCamera"}, {"target", "/Truck"}}})}};
    Json arrows = widget(
        "Setas", {}, Json::array({button("CamLivre"), button("LogoVolta", false), button("Cima", false)}));
    loadHud(Json::array({look, arrows}), {{"CameraLivre", "/Livre"},
                                          {"CamLivre", "/Setas/CamLivre"},
                                          {"LogoVolta", "/Setas/LogoVolta"},
                                          {"Cima", "/Setas/Cima"}});
    click("Setas/CamLivre");
    EXPECT_TRUE(shown("Livre"));
    EXPECT_TRUE(shown("Setas/Cima"));
    EXPECT_TRUE(shown("Setas/LogoVolta"));
    EXPECT_FALSE(shown("Setas/CamLivre"));
    EXPECT_FALSE(shown("HUD/Guincho"));  // the function set makes way for the arrows
    EXPECT_FALSE(object("HUD/StartEngine").GetComponent<engine::Image>()->enabled());
    // The orbit camera takes its position during a frame, so one has to run before it is measured.
    frames(1);
    // Behind the truck at its distance, looking at it.
    const engine::Vector3 truckAt = object("Truck").transform().position();
    engine::Transform& cam = object("Livre").transform();
    // The distance is taken from a point 2 m above the truck's origin, not from the origin itself.
    EXPECT_NEAR((cam.position() - (truckAt + engine::Vector3{0, 2, 0})).magnitude(), 14.0f, 0.05f);
    // The truck hasn't been turned and faces +z, so a smaller z means behind it. The positive dot
    // product on the next line means that the camera looks towards the truck.
    EXPECT_LT(cam.position().z, truckAt.z);
    EXPECT_GT(engine::Vector3::Dot(cam.forward(), truckAt - cam.position()), 0.0f);

    // Going back has to undo each change: the orbit camera and the arrows go, and the function
    // buttons and driving controls return.
    click("Setas/LogoVolta");
    EXPECT_FALSE(shown("Livre"));
    EXPECT_FALSE(shown("Setas/Cima"));
    EXPECT_TRUE(shown("Setas/CamLivre"));
    EXPECT_TRUE(shown("HUD/Guincho"));
    EXPECT_TRUE(object("HUD/StartEngine").GetComponent<engine::Image>()->enabled());
}

TEST_F(HudTest, TowingChargesPutsTheTruckAtTheGarageAtRestAndTurnsTheTrailers) {
    loadHud();
    DataGame::Result = 1000;
    // The truck is given speed so that the check for rest after the tow has something to prove.
    truck().rodo_Rigidbody->setVelocity({0, 0, 12});
    click("HUD/Guincho");
    EXPECT_TRUE(shown("HUD/TelaGuincho"));
    click("HUD/TelaGuincho/Cancelar");
    EXPECT_FALSE(shown("HUD/TelaGuincho"));
    // Opening the tow screen and cancelling costs nothing.
    EXPECT_FLOAT_EQ(DataGame::Result, 1000);

    click("HUD/Guincho");
    click("HUD/TelaGuincho/Guinchar");
    // A tow costs 1500, so 1000 becomes -500.
    EXPECT_FLOAT_EQ(DataGame::Result, -500);  // no balance check
    EXPECT_FALSE(shown("HUD/TelaGuincho"));
    EXPECT_TRUE(shown("HUD/Carregando"));
    engine::Transform& t = object("Truck").transform();
    // No frame has run since the press, so the move, the turn and the stop all happen inside the
    // click itself.
    EXPECT_NEAR((t.position() - engine::Vector3{100, 0.8f, 50}).magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(t.eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(truck().rodo_Rigidbody->velocity().magnitude(), 0.0f, 1e-3f);
    engine::Transform& trailer = object("Carreta").transform();
    // The trailer keeps its place and only takes the truck's new yaw of 90 degrees; it isn't
    // brought to the garage.
    EXPECT_NEAR((trailer.position() - engine::Vector3{400, 1, -300}).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(trailer.eulerAngles().y, 90.0f, 1e-3f);

    // A second tow a second later charges again; the first loading sequence still ends on its own time.
    seconds(1.0f);
    hud().GuincharVeiculo();
    EXPECT_FLOAT_EQ(DataGame::Result, -2000);
    // That makes 2.05 s since the first tow and 1.05 s since the second. With a loading time of 2
    // s, the first tow's timer is the one that has hidden the screen.
    seconds(1.05f);
    EXPECT_FALSE(shown("HUD/Carregando"));
    // Two more frames show that the second tow, still inside its own 2 s, doesn't bring the screen
    // back.
    frames(2);
    EXPECT_FALSE(shown("HUD/Carregando"));
}

TEST_F(HudTest, TheThreeTopLayoutsCycle) {
    // Mapa, Dinheiro, FPS, KM2, Pause and B1 start visible, which is the map layout with the money
    // showing as well.
    Json top = widget(
        "Topo",
        Json::array({{{"type", "A_MenuController"},
                      {"MiniMapa", "Topo/Mapa"},
                      {"TextoKMH", "Topo/KMH"},
                      {"ValorKMH", "Topo/Valor"},
                      {"Gasolina", "Topo/Gasolina"},
                      {"Dinheiro", "Topo/Dinheiro"},
                      {"FPS", "Topo/FPS"},
                      {"TextoKM2", "Topo/KM2"},
                      {"Configs", "Topo/Configs"},
                      {"Pause", "Topo/Pause"},
                      {"DesativaGPSAtivaKM", "Topo/B1"},
                      {"DesativaKMAtivaFPS", "Topo/B2"},
                      {"DesativaFpsAtivaGps", "Topo/B3"},
                      {"AtivaKMDesativaGPS", "Topo/B4"},
                      {"AtivaFPSDesativaKM", "Topo/B5"}}}),
        Json::array({widget("Mapa"), widget("KMH", {}, {}, false), widget("Valor", {}, {}, false),
                     widget("Gasolina", {}, {}, false), text("Dinheiro"), text("FPS"), widget("KM2"),
                     widget("Configs", {}, {}, false), button("Pause"), button("B1"), button("B2", false),
                     button("B3", false), button("B4", false), button("B5", false)}));
    loadHud(Json::array({top}));
    DataGame::Result = 1234567;
    // Gives the texts time to refresh. The money is grouped with dots, and the steady frame step
    // makes the rate read 60.
    frames(40);
    EXPECT_EQ(textOf("Topo/Dinheiro"), "R$ 1.234.567");
    EXPECT_EQ(textOf("Topo/FPS"), "FPS: 60");

    // map, speed, status, map: what is shown after each press of the one visible cycle button.
    const char* groups[] = {"Mapa", "KMH", "Valor", "Gasolina", "Dinheiro", "FPS",
                            "KM2",  "B1",  "B2",    "B3",       "B4",       "B5"};
    // Each flag belongs to the name at the same place in groups, so the two lists must keep the
    // same order and length.
    struct Step {
        const char* press;
        std::array<int, 12> shownAfter;
    };
    // The rows run in sequence, each from the layout the one before it left. The last row isn't
    // quite the starting scene: the money was visible then and is hidden now. B4 and B5 are never
    // pressed here; only their showing with the speed and status layouts is checked.
    const Step steps[] = {
        {"Topo/B1", {0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0}},  // speed layout; the money keeps its state
        {"Topo/B2", {0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1}},  // status
        {"Topo/B3", {1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0}},  // map
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.press);
        click(s.press);
        for (size_t i = 0; i < 12; ++i)
            EXPECT_EQ(shown(std::string("Topo/") + groups[i]), s.shownAfter[i] == 1) << groups[i];
    }
    click("Topo/Pause");
    EXPECT_TRUE(shown("Topo/Configs"));
}

TEST_F(HudTest, AccidentScenesStayWithTheirChance) {
    // The bounds fit a survival rate of chance + 1 percent: 99 keeps all 2000, 10 keeps about 220
    // and 0 still keeps about 20. They are wide enough for ordinary random spread, but the top
    // case has to be exact.
    struct Case {
        int chance;
        int low, high;  // survivors of 2000
    };
    for (Case c : {Case{99, 2000, 2000}, Case{10, 160, 280}, Case{0, 5, 40}}) {
        SCOPED_TRACE(c.chance);
        Json objects = Json::array();
        for (int i = 0; i < 2000; ++i)
            objects.push_back(
                {{"name", "Acidente" + std::to_string(i)},
                 {"components", Json::array({{{"type", "Acidente"}, {"chanceDeAparecerEm100", c.chance}}})}});
        // Each case must replace the scene before it. The names repeat, so if the 2000 survivors
        // of the first case stayed, they would be counted again in the next.
        load(objects);
        frames(1);
        int kept = 0;
        // An object that lost its draw is gone from the scene, so a failed lookup counts as
        // removed.
        for (int i = 0; i < 2000; ++i)
            if (rt->findByPath("Acidente" + std::to_string(i))) ++kept;
        EXPECT_GE(kept, c.low);
        EXPECT_LE(kept, c.high);
    }
}

}  // namespace

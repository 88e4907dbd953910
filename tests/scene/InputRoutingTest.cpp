// The keyboard scheme's commands as they reach the driven vehicle, the duplicate-key check over the default
// table, the vehicle switch buttons and the input scheme buttons.
#include "SceneFixture.h"
#include "game/scene/Joystick.h"
#include "game/scene/TipoInput.h"
#include "game/scene/UI_ChangeVehiclesRodoVS.h"

namespace scenetest {
namespace {

using engine::KeyCode;

// Compares each pair of rows once, since the inner loop starts after i. A failure names the first
// row of the clashing pair.
TEST(Controls, DefaultTableHasNoDuplicateKeys) {
    game::Controls c;
    auto rows = c.bindings();
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = i + 1; j < rows.size(); ++j) EXPECT_NE(rows[i].key, rows[j].key) << rows[i].name;
    // Tied to the order of the table: inserting a row before enter/exit moves it away from index
    // 12 and fails this check.
    EXPECT_EQ(rows[12].key, KeyCode::T);  // enter/exit
}

// Puts the player at the wheel of a single car, so key presses in the tests act on v.
class DrivingFixture : public SceneFixture {
  protected:
    // Points into the loaded scene, which owns the vehicle; the fixture must not delete it.
    game::RodoVehicleController* v = nullptr;
    void SetUp() override {
        SceneFixture::SetUp();
        load({ground(), controller(), car("CarA", 0, 0)});
        frames(2);
        v = &vehicle("CarA");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // vehicle that is not driven.
        ASSERT_EQ(v->_vehicleState, State::isPlayer);
    }
};

TEST_F(DrivingFixture, HandBrakeFollowsSpaceWithAutomaticGearsAndTogglesWithManual) {
    ASSERT_TRUE(v->automaticGears);
    // With automatic gears the brake follows the key's level, so the key has to stay down for the
    // check. With manual gears each press flips it.
    hold(KeyCode::Space, true);
    EXPECT_TRUE(v->handBrakeTrue);
    hold(KeyCode::Space, false);
    EXPECT_FALSE(v->handBrakeTrue);

    press(KeyCode::O);
    ASSERT_FALSE(v->automaticGears);
    press(KeyCode::Space);
    EXPECT_TRUE(v->handBrakeTrue);  // stays on after release
    press(KeyCode::Space);
    EXPECT_FALSE(v->handBrakeTrue);
}

TEST_F(DrivingFixture, ManualGearDownFromNeutralSelectsReverseAndStopsThere) {
    press(KeyCode::O);
    ASSERT_FALSE(v->automaticGears);
    // Sets neutral directly, so the test does not depend on the gear the car happened to start in.
    v->currentGear = 0;
    press(KeyCode::LeftControl);
    // A shift completes only after gearShiftTime; the extra 0.2 seconds keeps the check clear of
    // that limit.
    seconds(v->_vehicleTorque.gearShiftTime + 0.2f);
    EXPECT_EQ(v->currentGear, -1);
    // Reverse is the lowest gear, so another press down must leave it at -1 rather than reach -2.
    press(KeyCode::LeftControl);
    seconds(v->_vehicleTorque.gearShiftTime + 0.2f);
    EXPECT_EQ(v->currentGear, -1);
    press(KeyCode::LeftShift);
    seconds(v->_vehicleTorque.gearShiftTime + 0.2f);
    EXPECT_EQ(v->currentGear, 0);
}

TEST_F(DrivingFixture, MainLightsCycleLowHighOff) {
    struct Step {
        bool low, high;
        float brake;
    };
    // One row per press. The fourth repeats the first, which proves that the cycle wraps from off
    // back to low.
    Step steps[] = {{true, false, 0.5f}, {false, true, 0.5f}, {false, false, 0.0f}, {true, false, 0.5f}};
    for (const Step& s : steps) {
        press(KeyCode::L);
        EXPECT_EQ(v->lowLightOn, s.low);
        EXPECT_EQ(v->highLightOn, s.high);
        // Exact comparison is fine, as 0.5 and 0 have exact float values. The brake lights keep
        // this base glow while either main light is on.
        EXPECT_EQ(v->brakeLightsIntensity, s.brake);
    }
}

TEST_F(DrivingFixture, IndicatorsAndHazardLights) {
    press(KeyCode::E);
    EXPECT_TRUE(v->rightBlinkersOn);
    EXPECT_FALSE(v->leftBlinkersOn);
    // This flag is set while one side has been chosen and cleared when that side is switched off
    // again.
    EXPECT_TRUE(v->disableBlinkers1);
    // The other side's key changes over at once, with no press needed to cancel the first; the
    // same key again switches it off.
    press(KeyCode::Q);
    EXPECT_FALSE(v->rightBlinkersOn);
    EXPECT_TRUE(v->leftBlinkersOn);
    press(KeyCode::Q);
    EXPECT_FALSE(v->leftBlinkersOn);
    EXPECT_FALSE(v->disableBlinkers1);

    press(KeyCode::H);
    EXPECT_TRUE(v->alertOn);
    EXPECT_TRUE(v->rightBlinkersOn && v->leftBlinkersOn);
    press(KeyCode::E);  // ignored while the hazard lights are on
    EXPECT_TRUE(v->rightBlinkersOn && v->leftBlinkersOn);
    press(KeyCode::H);
    EXPECT_FALSE(v->alertOn || v->rightBlinkersOn || v->leftBlinkersOn);
}

TEST_F(DrivingFixture, TogglesHornAndDisabledKeys) {
    press(KeyCode::J);
    EXPECT_TRUE(v->headlightsOn);
    press(KeyCode::K);
    EXPECT_TRUE(v->extraLightsOn);
    // The horn sounds only while its key is down, so the press is queued without a release and
    // checked in between.
    engine::Input::instance()->queueKey(KeyCode::B, true);
    frames(1);
    EXPECT_TRUE(v->hornIsOn);
    // The release is only queued here; it is handled in the frames run by the next press.
    engine::Input::instance()->queueKey(KeyCode::B, false);
    sc().controls.enable_headlightsInput_Input_key = false;
    // The headlights are already on, so a live key would switch them off. Still being on shows
    // that the press was ignored.
    press(KeyCode::J);
    EXPECT_TRUE(v->headlightsOn);
}

TEST_F(DrivingFixture, StartKeyStopsAndStartsTheEngine) {
    // The engine needs delayToStartTheEngine to come up after the player takes the car; half a
    // second is added as margin.
    seconds(v->_vehicleSettings.delayToStartTheEngine + 0.5f);
    ASSERT_TRUE(v->theEngineIsRunning);
    press(KeyCode::F);
    seconds(v->_vehicleSettings.delayToStartTheEngine + 0.5f);
    EXPECT_FALSE(v->theEngineIsRunning);
    press(KeyCode::F);
    seconds(v->_vehicleSettings.delayToStartTheEngine + 0.5f);
    EXPECT_TRUE(v->theEngineIsRunning);
}

// A controller's stick under the keyboard scheme is a pedal: a third of its travel pulls the truck away,
// where the same value standing in for keys (an override, as input scripts give) leaves it held.
TEST_F(DrivingFixture, AControllerStickMovesTheVehicleFromPartTravelAndKeysKeepTheirThresholds) {
    seconds(v->_vehicleSettings.delayToStartTheEngine + 0.5f);
    ASSERT_TRUE(v->theEngineIsRunning);
    engine::Input& in = *engine::Input::instance();

    ASSERT_TRUE(in.setAxisOverride("Vertical", 0.3f));
    seconds(3);
    // An override counts as keys, so 0.3 is too little to release the automatic brake and the
    // truck stays put.
    EXPECT_FALSE(v->analogPedal);
    EXPECT_TRUE(v->brakingAuto);
    EXPECT_LT(v->KMh, 0.5f);
    // Clears the override; left in place, it would go on standing in for the axis and hide the
    // stick.
    in.setAxisOverride("Vertical", std::nullopt);

    in.setJoystickAxis(1, -0.3f);  // the stick reports forward as negative
    seconds(3);
    // The sign is flipped but the size is kept: the dead zone cuts small values off without
    // rescaling 0.3.
    EXPECT_NEAR(v->verticalInput, 0.3f, 1e-5f);
    EXPECT_TRUE(v->analogPedal);
    EXPECT_FALSE(v->brakingAuto);
    EXPECT_GT(v->KMh, 3.0f);

    // Keys pressed while the stick rests take over, and with them the keys' thresholds.
    in.setJoystickAxis(1, -0.1f);  // inside the stick's dead zone
    hold(KeyCode::W, true);
    EXPECT_FALSE(v->analogPedal);
    hold(KeyCode::W, false);
}

TEST_F(DrivingFixture, TouchSchemeWithAutomaticGearsReleasesTheHandBrakeEveryFrame) {
    sc().selectControls = game::RodoSceneController::ControlType::mobileButton;
    v->handBrakeTrue = true;
    // One frame is enough to undo a brake set from elsewhere, so under this scheme it cannot stay
    // on with automatic gears.
    frames(1);
    EXPECT_FALSE(v->handBrakeTrue);
}

TEST_F(SceneFixture, JoystickSchemeTakesTheStickLengthAsPedalAndEasesTheSteering) {
    load({ground(), controller({{":RodoSceneController.selectControls", "mobileJoystick"}}),
          car("CarA", 0, 0)});
    auto* j = object("MainControl/Canvas/Default/JoystickM").GetComponent<game::Joystick>();
    ASSERT_NE(j, nullptr);
    j->_isDragging = true;  // held by a finger: no spring-back while the test sets the stick
    // The pedal is the stick's length: the root of 0.71² + 0.71² is about 1.004, within the
    // tolerance around 1.
    j->SetAxis({0.71f, 0.71f});
    frames(1);
    EXPECT_NEAR(sc().verticalInput, 1.0f, 0.01f);
    // Steering is eased, so after one frame it lies between zero and the stick's 0.71, and it
    // needs the further frames to get there.
    float first = sc().horizontalInput;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.71f);
    frames(60);
    EXPECT_NEAR(sc().horizontalInput, 0.71f, 0.01f);
    // Straight back gives length 0.5 with a negative sign. Unlike steering, the pedal follows
    // within a single frame.
    j->SetAxis({0, -0.5f});
    frames(1);
    EXPECT_NEAR(sc().verticalInput, -0.5f, 1e-5f);
    EXPECT_NEAR(vehicle("CarA").verticalInput, -0.5f, 1e-5f);  // routed to the driven vehicle
}

TEST(TipoInputTest, EachButtonChoosesItsScheme) {
    using CT = game::RodoSceneController::ControlType;
    game::RodoSceneController sc;
    game::TipoInput t;
    // No scene is loaded in this test, so the link to the controller is set by hand before any
    // button is called.
    t.Controles = &sc;
    t.Acelerometro();
    EXPECT_EQ(sc.selectControls, CT::mobileAcelerometer);
    t.Setas();
    EXPECT_EQ(sc.selectControls, CT::mobileButton);
    t.Joystick();
    EXPECT_EQ(sc.selectControls, CT::mobileJoystick);
    t.SteeringWheel();
    EXPECT_EQ(sc.selectControls, CT::mobileVolant);
}

// ---------------------------------------------------------------------------------------------------------
// Next and previous vehicle

class SwitchFixture : public SceneFixture {
  protected:
    game::UI_ChangeVehiclesRodoVS* ui = nullptr;
    // Loads four cars 10 m apart, with list indices 0 to 3 in the order given, plus the object
    // that carries the buttons. The ui pointer is null until this has run.
    void loadThree(Json set = Json::object()) {
        load({ground(),
              controller(set),
              car("CarA", 0, 0),
              car("CarB", 10, 0),
              car("CarC", 20, 0),
              car("CarD", 30, 0),
              {{"name", "Switcher"}, {"components", Json::array({{{"type", "UI_ChangeVehiclesRodoVS"}}})}}});
        frames(2);
        ui = object("Switcher").GetComponent<game::UI_ChangeVehiclesRodoVS>();
    }
};

TEST_F(SwitchFixture, NextAndPreviousStopAtTheEndsAndSkipSwitchedOffVehicles) {
    loadThree();
    ASSERT_EQ(sc().currentVehicle, 0);
    // Already at the first vehicle: the selection must not wrap round to the last one.
    ui->PreviousVehicle();
    EXPECT_EQ(sc().currentVehicle, 0);
    EXPECT_EQ(vehicle("CarA")._vehicleState, State::isPlayer);

    // With index 1 switched off, the next step goes from 0 to 2. The vehicle left behind is freed
    // before the checks, so only one is driven.
    object("CarB").SetActive(false);
    ui->NextVehicle();
    EXPECT_EQ(sc().currentVehicle, 2);
    EXPECT_EQ(vehicle("CarA")._vehicleState, State::isNull);
    EXPECT_EQ(vehicle("CarC")._vehicleState, State::isPlayer);

    object("CarD").SetActive(false);
    ui->NextVehicle();  // nothing switched on further on: the selection stays
    EXPECT_EQ(sc().currentVehicle, 2);
    EXPECT_EQ(vehicle("CarC")._vehicleState, State::isPlayer);

    ui->PreviousVehicle();  // skips CarB back to CarA
    EXPECT_EQ(sc().currentVehicle, 0);
    EXPECT_EQ(vehicle("CarA")._vehicleState, State::isPlayer);
}

TEST_F(SwitchFixture, NothingChangesWhileThePlayerIsOnFoot) {
    Json set{{":RodoSceneController._StartingMode", "StartInThePlayer"},
             {":RodoSceneController.player", "/Player"}};
    load({ground(),
          controller(set),
          car("CarA", 0, 0),
          car("CarB", 10, 0),
          player(-8, 0, true),
          {{"name", "Switcher"}, {"components", Json::array({{{"type", "UI_ChangeVehiclesRodoVS"}}})}}});
    frames(2);
    ui = object("Switcher").GetComponent<game::UI_ChangeVehiclesRodoVS>();
    // On foot no vehicle is driven, so the button must neither move the index nor put a driver
    // into CarB.
    ui->NextVehicle();
    EXPECT_EQ(sc().currentVehicle, 0);
    EXPECT_EQ(vehicle("CarB")._vehicleState, State::isNull);
}

TEST_F(SceneFixture, SwitchButtonsWithoutAControllerSwitchThemselvesOff) {
    load({ground(),
          {{"name", "Switcher"}, {"components", Json::array({{{"type", "UI_ChangeVehiclesRodoVS"}}})}}});
    frames(1);
    EXPECT_TRUE(logged("There must be an object with the 'RodoSceneController' component"));
    EXPECT_FALSE(object("Switcher").activeSelf());
}

}  // namespace
}  // namespace scenetest

// The touch controls: the ramped button, the on-screen steering wheel, the joystick, which widgets each
// scheme shows inside a vehicle and on foot, and the command buttons' operations.
#include <cmath>

#include "SceneFixture.h"
#include "engine/input/Button.h"
#include "engine/input/Touch.h"
#include "game/scene/Joystick.h"
#include "game/scene/OnScreenSteeringWheel.h"
#include "game/scene/RodoButton.h"

namespace scenetest {
namespace {

using engine::TouchPhase;
using engine::Vector2;
using Scheme = game::RodoSceneController::ControlType;

// A screen with one widget of `type` at the centre of a 1280×720 canvas.
Json widgetScreen(const std::string& type, Json extra = Json::object()) {
    Json widget{{"name", "W"},
                {"components", Json::array({{{"type", "RectTransform"}, {"sizeDelta", {200, 200}}},
                                            {{"type", "Image"}},
                                            Json{{"type", type}}})}};
    for (auto& [k, v] : extra.items()) widget["components"][2][k] = v;
    widget["children"] =
        Json::array({{{"name", "Knob"},
                      {"components", Json::array({{{"type", "RectTransform"}, {"sizeDelta", {80, 80}}},
                                                  {{"type", "Image"}, {"raycastTarget", false}}})}}});
    return Json{
        {"name", "Canvas"}, {"components", Json::array({{{"type", "Canvas"}}})}, {"children", {widget}}};
}

class TouchFixture : public SceneFixture {
  protected:
    void finger(TouchPhase phase, Vector2 p) { engine::Input::instance()->queueTouch(0, phase, p); }
};

TEST_F(TouchFixture, ButtonRampsUpInAThirdOfASecondAndBackDown) {
    load({widgetScreen("RodoButton")});
    auto* b = object("Canvas/W").GetComponent<game::RodoButton>();
    finger(TouchPhase::Began, {640, 360});
    seconds(0.2f);
    EXPECT_TRUE(b->pressing);
    EXPECT_NEAR(b->buttonInput, 0.6f, 1e-4f);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(b->buttonInput, 1.0f);  // held longer, it stays at the top
    finger(TouchPhase::Ended, {640, 360});
    seconds(0.2f);
    EXPECT_FALSE(b->pressing);
    EXPECT_NEAR(b->buttonInput, 0.4f, 1e-4f);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(b->buttonInput, 0.0f);
}

TEST_F(TouchFixture, HiddenButtonLetsGo) {
    load({widgetScreen("RodoButton")});
    auto* b = object("Canvas/W").GetComponent<game::RodoButton>();
    finger(TouchPhase::Began, {640, 360});
    seconds(0.2f);
    object("Canvas/W").SetActive(false);
    object("Canvas/W").SetActive(true);
    frames(1);
    EXPECT_FALSE(b->pressing);
    EXPECT_FLOAT_EQ(b->buttonInput, 0.0f);
}

TEST_F(TouchFixture, JoystickFollowsTheDragWithinTheCircleAndSpringsBack) {
    load({widgetScreen("Joystick", {{"_joystickGraphic", "Canvas/W/Knob"}})});
    auto* j = object("Canvas/W").GetComponent<game::Joystick>();
    finger(TouchPhase::Began, {640, 360});
    frames(1);
    finger(TouchPhase::Moved, {690, 360});  // half way to the right edge
    frames(1);
    EXPECT_TRUE(j->_isDragging);
    EXPECT_NEAR(j->joystickHorizontal, 0.5f, 1e-4f);
    EXPECT_NEAR(object("Canvas/W/Knob").transform().localPosition().x, 50.0f, 1e-3f);
    finger(TouchPhase::Moved, {940, 660});  // far out on the diagonal: kept at length 1
    frames(1);
    EXPECT_NEAR(j->_axis.magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(j->joystickHorizontal, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(j->joystickVertical, std::sqrt(0.5f), 1e-4f);
    frames(10);
    EXPECT_NEAR(j->_axis.magnitude(), 1.0f, 1e-4f);  // held: no spring-back

    finger(TouchPhase::Ended, {940, 660});
    frames(1);
    EXPECT_FALSE(j->_isDragging);
    // Each frame keeps 1 − 25/60 of the stick: 0.58, 0.34, 0.20, 0.12, then below 0.1 it snaps to the centre.
    const float expected[] = {0.5833f, 0.3403f, 0.1985f, 0.1158f, 0.0f};
    for (int i = 1; i < 5; ++i) {
        frames(1);
        EXPECT_NEAR(j->_axis.magnitude(), expected[i], 2e-3f) << "frame " << i;
    }
    EXPECT_EQ(j->joystickHorizontal, 0.0f);
    EXPECT_EQ(j->joystickVertical, 0.0f);
    EXPECT_NEAR(object("Canvas/W/Knob").transform().localPosition().magnitude(), 0.0f, 1e-4f);
}

// ---------------------------------------------------------------------------------------------------------
// With the scene controller: a car driven by the player, and an on-foot player.

class ControllerTouchFixture : public TouchFixture {
  protected:
    game::RodoSceneController* c = nullptr;
    game::RodoVehicleController* v = nullptr;
    void start(Scheme scheme, Json set = Json::object()) {
        set.emplace(":RodoSceneController.selectControls", static_cast<int>(scheme));
        set.emplace(":RodoSceneController.player", "/Player");
        load({ground(), controller(set), car("CarA", 0, 0), player(-6, 0)});
        frames(2);
        c = &sc();
        v = &vehicle("CarA");
        ASSERT_EQ(v->_vehicleState, State::isPlayer);
    }
    game::OnScreenSteeringWheel& wheel() {
        return *object("MainControl/Canvas/Default/volant").GetComponent<game::OnScreenSteeringWheel>();
    }
    bool shown(const std::string& name) { return object("MainControl/Canvas/Default/" + name).activeSelf(); }
};

struct WheelPath {
    const char* name;
    std::vector<Vector2> points;  // from the wheel's centre: press, drags, and the last is the release
    float angle;
};

// Points on a circle of radius r round the centre, `fromDeg` to `toDeg` clockwise from the top in steps.
std::vector<Vector2> arc(float fromDeg, float toDeg, float r = 120, int steps = 12) {
    std::vector<Vector2> out;
    for (int i = 0; i <= steps; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps)) *
                  engine::Mathf::Deg2Rad;
        out.emplace_back(r * std::sin(a), r * std::cos(a));
    }
    return out;
}

TEST_F(ControllerTouchFixture, WheelAngleFromPointerPaths) {
    start(Scheme::mobileVolant);
    ASSERT_EQ(c->maxAngle, 360.0f);
    ASSERT_EQ(c->rotateSpeed, 360.0f);
    const Vector2 centre = c->centerPoint;
    // The wheel sits 210 canvas units in from the bottom-left corner, at a 1:1 scale on a 1280×720 screen.
    EXPECT_NEAR(centre.x, 210.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 210.0f, 1e-3f);

    const std::vector<WheelPath> paths = {
        {"quarter turn clockwise on the right half", arc(0, 90), 90},
        // Exactly above the centre counts as the left half, so the way back stops short of the top.
        {"quarter turn back anticlockwise", arc(90, 3, 120, 29), -87},
        {"across the top from left to right", {{-100, 100}, {-50, 100}, {0, 100}, {50, 100}, {100, 100}}, 90},
        // Stepping over the vertical line loses the two sides' share of the step (2 × 5.71 degrees).
        {"across the bottom from right to left",
         {{100, -100}, {10, -100}, {-10, -100}, {-100, -100}},
         78.58f},
        {"through the dead zone", {{0, 100}, {5, 5}, {100, 0}}, 45},
        {"more than a full turn stops at the limit", arc(0, 530, 120, 53), 360},
    };
    for (const WheelPath& p : paths) {
        c->wheelAngle = 0;
        wheel().PressEvent(centre + p.points.front());
        EXPECT_TRUE(c->wheelBeingHeld) << p.name;
        for (size_t i = 1; i + 1 < p.points.size(); ++i) wheel().DragEvent(centre + p.points[i]);
        wheel().ReleaseEvent(centre + p.points.back());
        EXPECT_FALSE(c->wheelBeingHeld) << p.name;
        EXPECT_NEAR(c->wheelAngle, p.angle, 0.05f) << p.name;
    }
}

TEST_F(ControllerTouchFixture, WheelTurnedByAFingerSteersAndReturnsInAQuarterSecond) {
    start(Scheme::mobileVolant);
    const Vector2 centre = c->centerPoint;
    auto path = arc(0, 90);
    finger(TouchPhase::Began, centre + path.front());
    frames(1);
    for (size_t i = 1; i < path.size(); ++i) {
        finger(TouchPhase::Moved, centre + path[i]);
        frames(1);
    }
    EXPECT_NEAR(c->wheelAngle, 90.0f, 0.05f);
    frames(1);
    EXPECT_NEAR(c->RodobuttonHorizontal, 0.25f, 1e-3f);
    EXPECT_NEAR(object("MainControl/Canvas/Default/volant").transform().localEulerAngles().z, 270.0f, 0.05f);
    EXPECT_GT(c->horizontalInput, 0.0f);  // the steering follows the wheel

    finger(TouchPhase::Ended, centre + path.back());
    frames(1);
    EXPECT_FALSE(c->wheelBeingHeld);
    frames(14);  // 15 frames of 1/60 s at 360 degrees per second: 90 degrees
    EXPECT_NEAR(c->wheelAngle, 0.0f, 1e-3f);
}

TEST_F(ControllerTouchFixture, WheelCentreFollowsANewScreenSize) {
    start(Scheme::mobileVolant);
    engine::Input::instance()->setScreenSize(2560, 1440);
    wheel().PressEvent({420, 620});
    EXPECT_NEAR(c->centerPoint.x, 420.0f, 1e-2f);  // the canvas doubled its scale
    EXPECT_NEAR(c->centerPoint.y, 420.0f, 1e-2f);
}

// Which driving and look widgets each touch scheme shows, for each camera kind L, inside and on foot.
TEST_F(ControllerTouchFixture, DrivingWidgetVisibilityTable) {
    start(Scheme::mobileJoystick);
    v->_cameras.vehicleCameras.emplace_back();
    const char* const names[] = {"JoystickM",      "JoystickR",      "RodoJoystickCamera", "scrollUp",
                                 "scrollDown",     "RodoButtonLeft", "RodoButtonRight",    "RodoButtonUp",
                                 "RodoButtonDown", "volant"};
    struct Row {
        Scheme scheme;
        int look;
        const char* inside;  // '1' shown for each widget above, in order
    };
    const Row rows[] = {
        {Scheme::mobileJoystick, 1, "1101100000"},
        {Scheme::mobileJoystick, 2, "1100000000"},
        {Scheme::mobileJoystick, 0, "1000000000"},
        {Scheme::mobileButton, 1, "0011111110"},
        {Scheme::mobileButton, 2, "0010011110"},
        {Scheme::mobileButton, -1, "0000011110"},
        {Scheme::mobileVolant, 1, "0011100111"},
        {Scheme::mobileVolant, 2, "0010000111"},
        {Scheme::mobileVolant, 0, "0000000111"},
        {Scheme::mobileAcelerometer, 1, "0011100110"},
        {Scheme::mobileAcelerometer, 2, "0010000110"},
        {Scheme::mobileAcelerometer, 3, "0000000110"},
        {Scheme::windows, 1, "0000000000"},
    };
    for (const Row& r : rows) {
        for (bool inside : {true, false}) {
            c->selectControls = r.scheme;
            v->cameraTypeIndice = r.look;
            c->EnableOrDisableButtons(inside);
            for (int i = 0; i < 10; ++i) {
                const bool expected = inside && r.inside[i] == '1';
                EXPECT_EQ(shown(names[i]), expected)
                    << names[i] << ", scheme " << static_cast<int>(r.scheme) << ", L " << r.look
                    << (inside ? ", inside" : ", on foot");
            }
        }
    }
    // Without a camera there is nothing to look with.
    v->_cameras.vehicleCameras.clear();
    c->selectControls = Scheme::mobileButton;
    v->cameraTypeIndice = 1;
    c->EnableOrDisableButtons(true);
    EXPECT_FALSE(shown("RodoJoystickCamera"));
    EXPECT_TRUE(shown("scrollUp"));
}

TEST_F(ControllerTouchFixture, CommandButtonVisibility) {
    start(Scheme::mobileButton);
    v->rodovs_useWarningOrFlashingLights = false;
    v->rodovs_useMainLights = true;
    v->rodovs_useHeadLights = false;
    v->rodovs_useExtraLights = true;
    v->_sounds.hornSound = nullptr;
    v->_suspension.vehicleCustomHeights.clear();
    v->automaticGears = true;
    auto cmd = [this](const char* n) { return shown(std::string("Commands/") + n); };

    c->EnableOrDisableButtons(true);
    EXPECT_TRUE(cmd("Gearbox"));
    EXPECT_FALSE(cmd("GearUp"));  // automatic gears
    EXPECT_FALSE(cmd("GearDown"));
    EXPECT_FALSE(cmd("HandBrake"));
    EXPECT_FALSE(cmd("RightIndicator"));  // no indicator lights
    EXPECT_FALSE(cmd("LeftIndicator"));
    EXPECT_FALSE(cmd("WarningLights"));
    EXPECT_TRUE(cmd("MainLights"));
    EXPECT_FALSE(cmd("HeadLights"));
    EXPECT_TRUE(cmd("ExtraLights"));
    EXPECT_FALSE(cmd("Horn"));
    EXPECT_FALSE(cmd("SuspensionHeight"));
    EXPECT_EQ(cmd("SwitchCamera"), v->cameraCount() > 1);
    EXPECT_TRUE(cmd("StartEngine"));
    EXPECT_TRUE(cmd("ReloadScene"));
    EXPECT_TRUE(cmd("Pause"));
    EXPECT_TRUE(shown("EnterExit"));

    // Switching to manual with the gearbox button shows the gear and hand-brake buttons in the same frame.
    object("MainControl/Canvas/Default/Commands/Gearbox").GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(v->automaticGears);
    frames(1);
    EXPECT_TRUE(cmd("GearUp"));
    EXPECT_TRUE(cmd("GearDown"));
    EXPECT_TRUE(cmd("HandBrake"));

    // On foot only reload, pause and enter/exit are left; a disabled command stays hidden.
    c->controls.enable_pause_Button_Mobile = false;
    c->EnableOrDisableButtons(false);
    for (const char* n :
         {"Gearbox", "GearUp", "MainLights", "ExtraLights", "StartEngine", "HandBrake", "Pause"})
        EXPECT_FALSE(cmd(n)) << n;
    EXPECT_TRUE(cmd("ReloadScene"));
    EXPECT_TRUE(shown("EnterExit"));
}

TEST_F(ControllerTouchFixture, MissingCommandButtonDisablesItsCommand) {
    start(Scheme::mobileButton, {{":RodoSceneController.controls.hornMobileButton", nullptr}});
    EXPECT_FALSE(c->controls.enable_hornInput_Button_Mobile);
    c->Mobile_HornButton();
    EXPECT_FALSE(v->hornIsOn);
    EXPECT_TRUE(c->controls.enable_pause_Button_Mobile);
}

TEST_F(ControllerTouchFixture, CommandOperations) {
    start(Scheme::mobileButton);
    // Lights: off, low, high, off.
    c->Mobile_MainLightsButton();
    EXPECT_TRUE(v->lowLightOn);
    c->Mobile_MainLightsButton();
    EXPECT_TRUE(v->highLightOn);
    EXPECT_FALSE(v->lowLightOn);
    c->Mobile_MainLightsButton();
    EXPECT_FALSE(v->highLightOn);

    // Indicators toggle and exclude each other; with the hazard lights on they do nothing.
    c->Mobile_FlashesRightAlertButton();
    EXPECT_TRUE(v->rightBlinkersOn);
    EXPECT_TRUE(v->disableBlinkers1);
    c->Mobile_FlashesLeftAlertButton();
    EXPECT_TRUE(v->leftBlinkersOn);
    EXPECT_FALSE(v->rightBlinkersOn);
    c->Mobile_WarningLightsButton();
    EXPECT_TRUE(v->alertOn);
    EXPECT_TRUE(v->rightBlinkersOn && v->leftBlinkersOn);
    c->Mobile_FlashesRightAlertButton();
    EXPECT_TRUE(v->rightBlinkersOn && v->leftBlinkersOn);
    c->Mobile_WarningLightsButton();
    EXPECT_FALSE(v->rightBlinkersOn || v->leftBlinkersOn);

    // The pause button stops time at once and starts it again at once.
    c->Mobile_PauseButton();
    EXPECT_TRUE(c->pause);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    c->Mobile_PauseButton();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // A command switched off for touch does nothing; nothing acts on a vehicle the player does not drive.
    c->controls.enable_headlightsInput_Button_Mobile = false;
    c->Mobile_HeadLightsButton();
    EXPECT_FALSE(v->headlightsOn);
    c->controls.enable_headlightsInput_Button_Mobile = true;
    v->_vehicleState = State::isNull;
    c->Mobile_HeadLightsButton();
    EXPECT_FALSE(v->headlightsOn);
    v->_vehicleState = State::isPlayer;
    c->Mobile_HeadLightsButton();
    EXPECT_TRUE(v->headlightsOn);
}

TEST_F(ControllerTouchFixture, EnterAndExitButtonLeavesAndEntersOnTheNextFrame) {
    start(Scheme::mobileButton);
    auto* button = object("MainControl/Canvas/Default/EnterExit").GetComponent<engine::Button>();
    button->Press();
    EXPECT_TRUE(c->enterAndExitBoolMobile);
    frames(1);
    EXPECT_EQ(v->_vehicleState, State::isNull);
    EXPECT_TRUE(object("Player").activeSelf());
    EXPECT_FALSE(c->enterAndExitBoolMobile);
    frames(1);  // the widgets follow in the next frame step
    EXPECT_TRUE(shown("EnterExit"));
    EXPECT_FALSE(shown("RodoButtonUp"));

    seconds(1.0f);  // past the enter/exit lock
    putPlayer(door("CarA", 0));
    button->Press();
    frames(1);
    EXPECT_EQ(v->_vehicleState, State::isPlayer);
    EXPECT_FALSE(object("Player").activeSelf());
    frames(1);
    EXPECT_TRUE(shown("RodoButtonUp"));
}

// The articulated scenes' coupling buttons are command buttons of the touch schemes: shown only while a
// touch scheme is chosen and the player drives, like the scene controller's own.
TEST_F(TouchFixture, CouplingButtonsOnlyInATouchSchemeWhileDriving) {
    for (Scheme scheme : {Scheme::windows, Scheme::mobileButton, Scheme::mobileVolant}) {
        SCOPED_TRACE(static_cast<int>(scheme));
        Json set{{":RodoSceneController.selectControls", static_cast<int>(scheme)},
                 {":RodoSceneController.player", "/Player"}};
        load({ground(), controller(set), car("CarA", 0, 0), player(-6, 0),
              Json{{"name", "EngateUI"},
                   {"components",
                    Json::array({{{"type", "TouchSchemeOnly"}, {"target", "/EngateUI/Canvas"}}})},
                   {"children", Json::array({{{"name", "Canvas"}}})}}});
        frames(2);
        ASSERT_EQ(vehicle("CarA")._vehicleState, State::isPlayer);
        EXPECT_EQ(object("EngateUI/Canvas").activeSelf(), scheme != Scheme::windows);
        vehicle("CarA").ExitTheVehicle();
        frames(2);
        EXPECT_FALSE(object("EngateUI/Canvas").activeSelf()) << "on foot";
    }
}

}  // namespace
}  // namespace scenetest

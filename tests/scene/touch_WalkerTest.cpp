// The on-foot player: walking and running speed, jumping only on the ground, falling under its own
// gravity, the look limit, its joysticks per scheme, and being switched off while the player drives.
#include "SceneFixture.h"
#include "game/scene/Joystick.h"
#include "game/scene/RodoRigidbodyController.h"

namespace scenetest {
namespace {

using engine::KeyCode;
using engine::Vector3;

// The tests drive the real controller through faked input and compare its Rigidbody's velocity,
// its look angle or object state with worked-out values. A test loads a scene first, normally
// through start(), because w is null until then.
class WalkerFixture : public SceneFixture {
  protected:
    game::RodoRigidbodyController* w = nullptr;

    static Json walker(double y = 0.05, bool active = true) {
        return Json{{"name", "Player"}, {"template", "player"}, {"active", active}, {"position", {0, y, 0}}};
    }
    void start(Json objects) {
        load(std::move(objects));
        // Without these frames the player might still be dropping the last few centimetres from y
        // = 0.05 when a test begins to measure it.
        frames(30);  // settle on the ground
        w = object("Player").GetComponent<game::RodoRigidbodyController>();
        // ASSERT_NE returns from the function it stands in, so start() has to stay void to
        // compile.
        ASSERT_NE(w, nullptr);
    }
    Vector3 velocity() { return w->rodo_Rigidbody->velocity(); }
    // Passing std::nullopt ends an override; the tests do so after use so that one axis does not
    // leak into the next measurement.
    void axis(const char* name, std::optional<float> v) {
        ASSERT_TRUE(engine::Input::instance()->setAxisOverride(name, v)) << name;
    }
};

TEST_F(WalkerFixture, SetsUpItsBodyCameraAndTag) {
    start({ground(), walker()});
    EXPECT_EQ(object("Player").tag, "Player");
    ASSERT_NE(w->cameraFPS, nullptr);
    EXPECT_EQ(w->cameraFPS->tag, "MainCamera");
    EXPECT_NEAR(w->cameraFPS->transform().localPosition().y, 1.55f, 1e-5f);
    EXPECT_FALSE(w->rodo_Rigidbody->useGravity);
    EXPECT_EQ(w->rodo_Rigidbody->mass, 15.0f);
    EXPECT_NE(w->joystickMoveFPS, nullptr);
    EXPECT_NE(w->joystickRotateFPS, nullptr);
    EXPECT_FALSE(w->foundTheSceneController);
    EXPECT_TRUE(w->isGrounded || velocity().magnitude() < 0.05f);
}

TEST_F(WalkerFixture, WalksAtThreeAndRunsAtSixMetresPerSecond) {
    start({ground(), walker()});
    // Without a scene controller the keyboard axes drive it.
    axis("Vertical", 1.0f);
    seconds(1.0f);
    EXPECT_NEAR(velocity().z, 3.0f, 0.05f);
    EXPECT_NEAR(velocity().x, 0.0f, 0.05f);
    hold(KeyCode::LeftShift, true);
    seconds(0.5f);
    EXPECT_NEAR(velocity().z, 6.0f, 0.05f);
    hold(KeyCode::LeftShift, false);
    // Shift and the forward axis are both released before the sideways check, otherwise x would
    // show running speed and z would not fall back to 0.
    axis("Vertical", std::nullopt);
    axis("Horizontal", 1.0f);
    seconds(0.5f);
    EXPECT_NEAR(velocity().x, 3.0f, 0.05f);  // sideways, to the right
    EXPECT_NEAR(velocity().z, 0.0f, 0.05f);
    axis("Horizontal", std::nullopt);
}

TEST_F(WalkerFixture, TurnsWithTheMouseAndWalksWhereItFaces) {
    start({ground(), walker()});
    axis("Mouse X", 1.0f);
    frames(3);  // read in one frame, turned by the next frame's physics steps
    axis("Mouse X", 0.0f);
    frames(2);
    // The yaw is read after the axis is back at 0 and two more frames have run, so no turn is
    // still waiting for a physics step.
    const float yaw = object("Player").transform().eulerAngles().y;
    EXPECT_GT(yaw, 1.0f);  // sensMouseX degrees per physics step
    axis("Vertical", 1.0f);
    seconds(0.5f);
    const Vector3 facing = object("Player").transform().forward();
    // After the turn, world z no longer means forward. Projecting the velocity on the facing
    // direction gives 3 only if the whole walking speed goes that way.
    EXPECT_NEAR(Vector3::Dot(velocity(), facing), 3.0f, 0.05f);
    axis("Vertical", std::nullopt);
    axis("Mouse X", std::nullopt);
}

TEST_F(WalkerFixture, JumpsOnlyOnTheGround) {
    start({ground(), walker()});
    press(KeyCode::Space);
    EXPECT_GT(object("Player").transform().position().y, 0.05f);
    seconds(0.2f);
    // Ideal flight gives 5 * 0.2 - 0.5 * 10 * 0.2² = 0.8 m here, comfortably over the 0.5 m asked
    // for.
    const float height = object("Player").transform().position().y;
    EXPECT_GT(height, 0.5f);  // 5 m/s up against 10 m/s²: 1.25 m at the top

    // In the air neither a second jump nor walking does anything; only gravity acts.
    const float vy = velocity().y;
    axis("Vertical", 1.0f);
    press(KeyCode::Space);
    // vy was taken just before the second press, so another jump would show up as a higher speed
    // instead of a lower one.
    EXPECT_LT(velocity().y, vy);
    EXPECT_NEAR(velocity().z, 0.0f, 1e-3f);
    axis("Vertical", std::nullopt);
    // The whole jump lasts about 2 * 5 / 10 = 1 s, so this wait ends well after the landing.
    seconds(1.5f);
    EXPECT_LT(object("Player").transform().position().y, 0.1f);  // landed again
}

TEST_F(WalkerFixture, FallsUnderItsOwnGravity) {
    // start() is avoided on purpose: its settling frames would already add falling speed, and
    // there is no ground here to settle on. That is why w is fetched by hand.
    load({walker(50)});
    w = object("Player").GetComponent<game::RodoRigidbodyController>();
    axis("Vertical", 1.0f);
    seconds(0.5f);
    // 10 m/s² for 0.5 s makes 5 m/s downwards.
    EXPECT_NEAR(velocity().y, -5.0f, 0.1f);
    EXPECT_NEAR(velocity().z, 0.0f, 1e-3f);
    EXPECT_FALSE(w->isGrounded);
    axis("Vertical", std::nullopt);
}

TEST_F(WalkerFixture, LookingUpAndDownStopsAtFiftyDegrees) {
    start({ground(), walker()});
    axis("Mouse Y", 1.0f);
    seconds(0.1f);
    // At 50 physics steps a second, 0.1 s holds 5 steps of 5 degrees each.
    EXPECT_NEAR(w->yRot, 5.0f * (6.0f / 60.0f) * 50.0f, 0.01f);  // 25 degrees after 0.1 s
    seconds(1.0f);
    EXPECT_FLOAT_EQ(w->yRot, 50.0f);
    // Looking up is a negative pitch, and Euler angles are read back in the range 0 to 360, so -50
    // appears as 310.
    EXPECT_NEAR(w->cameraFPS->transform().localEulerAngles().x, 310.0f, 0.01f);
    axis("Mouse Y", -1.0f);
    // Going from 50 to -50 takes 100 / 5 = 20 steps, or 0.4 s; the rest of the time pushes against
    // the lower limit.
    seconds(2.0f);
    EXPECT_FLOAT_EQ(w->yRot, -50.0f);
    axis("Mouse Y", std::nullopt);
}

class WalkerWithControllerFixture : public WalkerFixture {
  protected:
    // With named set, the controller's settings point at the player and the player starts
    // inactive. Otherwise the player starts active and the settings name nobody, so it has to
    // register itself.
    void startWith(Mode mode, bool named) {
        Json set{{":RodoSceneController._StartingMode", static_cast<int>(mode)}};
        if (named) set.emplace(":RodoSceneController.player", "/Player");
        start({ground(), controller(set), car("CarA", 6, 0), walker(0.05, !named)});
    }
};

TEST_F(WalkerWithControllerFixture, RegistersAsThePlayerAndShowsItsJoysticksOnlyInTouchSchemes) {
    startWith(Mode::StartInThePlayer, false);
    auto& c = sc();
    EXPECT_EQ(c.player, &object("Player"));
    EXPECT_TRUE(w->foundTheSceneController);
    EXPECT_FALSE(object("Player/Camera/Canvas/JoystickMFPS").activeSelf());
    c.selectControls = game::RodoSceneController::ControlType::mobileJoystick;
    // A changed scheme is picked up by the next frame, not by the assignment.
    frames(1);
    EXPECT_TRUE(object("Player/Camera/Canvas/JoystickMFPS").activeSelf());
    EXPECT_TRUE(object("Player/Camera/Canvas/JoystickRFPS").activeSelf());

    // The move joystick walks it.
    w->joystickMoveFPS->SetAxis({0, 1});
    // Setting the axis and the drag flag by hand stands in for a finger on the stick.
    w->joystickMoveFPS->_isDragging = true;
    seconds(0.5f);
    EXPECT_NEAR(velocity().z, 3.0f, 0.05f);
    w->joystickMoveFPS->_isDragging = false;

    c.selectControls = game::RodoSceneController::ControlType::windows;
    frames(1);
    EXPECT_FALSE(object("Player/Camera/Canvas/JoystickMFPS").activeSelf());
}

TEST_F(WalkerWithControllerFixture, SwitchedOnWhileThePlayerDrivesItGoesStraightOff) {
    startWith(Mode::StartInTheVehicle, true);
    ASSERT_EQ(vehicle("CarA")._vehicleState, State::isPlayer);
    // No frame runs before the next check, so the player has to be switched off again within this
    // very call.
    object("Player").SetActive(true);
    EXPECT_FALSE(object("Player").activeSelf());
}

}  // namespace
}  // namespace scenetest

// The scene controller's state machine: start-up modes, entering and leaving at doors, the interaction
// lock, take-over from the automatic driver, switching far vehicles off, set-up errors.
#include "SceneFixture.h"

namespace scenetest {
namespace {

using engine::KeyCode;
using engine::Vector3;

// ---------------------------------------------------------------------------------------------------------
// Start-up

TEST_F(SceneFixture, StartModesDecideWhoDrivesTheStartingVehicle) {
    // One start-up and its outcome. The mode is kept as text because the controller may change it:
    // modeAfter is what it should read once the scene has started.
    struct Case {
        const char* mode;
        bool withPlayer;
        State expected;
        bool playerActive;
        const char* modeAfter;
    };
    Case cases[] = {
        {"StartInTheVehicle", true, State::isPlayer, false, "StartInTheVehicle"},
        {"StartInThePlayer", true, State::isNull, true, "StartInThePlayer"},
        // Without anybody to walk around the player starts driving, and the mode says so.
        {"StartInThePlayer", false, State::isPlayer, false, "StartInTheVehicle"},
        {"AIInControl", true, State::isAI, false, "AIInControl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.withPlayer ? " with player" : " without player"));
        // Each case needs a fresh scene, so the fixture is torn down and set up again inside the
        // test. The first round discards the scene GoogleTest prepared, and the last one is left
        // for its normal TearDown.
        TearDown();
        SetUp();
        Json set{{":RodoSceneController._StartingMode", c.mode}};
        // The controller gets a player path only when a player is also in the scene, so the third
        // case truly has nobody to walk around.
        if (c.withPlayer) set[":RodoSceneController.player"] = "/Player";
        Json objects = {ground(), controller(set), car("CarA", 0, 0), car("CarB", 10, 0)};
        if (c.withPlayer) objects.push_back(player(-5, 0, false));
        load(objects);
        frames(2);
        EXPECT_EQ(vehicle("CarA")._vehicleState, c.expected);
        EXPECT_EQ(vehicle("CarB")._vehicleState, State::isNull);
        if (c.withPlayer) {
            EXPECT_EQ(object("Player").activeSelf(), c.playerActive);
        }
        // Saving the enum through its type description yields its name, which can be compared with
        // the text in the table.
        EXPECT_EQ(engine::typeOf<Mode>().save(&sc()._StartingMode, {}), c.modeAfter);
        // The automatic driver works with automatic gears, so taking control must have switched
        // them on.
        if (c.expected == State::isAI) {
            EXPECT_TRUE(vehicle("CarA").automaticGears);
        }
        if (c.expected == State::isNull) {
            EXPECT_FALSE(vehicle("CarA").theEngineIsRunning);
        }
    }
}

// Covers both ways of resolving the starting name: two cars called CarA select the later one,
// index 1, and an unknown name falls back to index 0 with a warning.
TEST_F(SceneFixture, StartingVehicleIsTheLastWithTheNameOrTheFirstWithAWarning) {
    load({ground(), controller(), car("CarA", 0, 0), car("CarA", 10, 0), car("CarC", 20, 0)});
    frames(1);
    EXPECT_EQ(sc().currentVehicle, 1);
    // The second object of the same name is addressed with the suffix #2.
    EXPECT_EQ(object("CarA#2").GetComponent<game::RodoVehicleController>()->_vehicleState, State::isPlayer);

    TearDown();
    SetUp();
    load({ground(), controller({{":RodoSceneController.startingVehicleName", "Nobody"}}), car("CarA", 0, 0),
          car("CarB", 10, 0)});
    frames(1);
    EXPECT_EQ(sc().currentVehicle, 0);
    EXPECT_TRUE(logged("does not match any vehicles present in the scene"));
    EXPECT_EQ(vehicle("CarA")._vehicleState, State::isPlayer);
}

// With no vehicles to drive, the start mode cannot seat the player, who must stay active instead
// of vanishing.
TEST_F(SceneFixture, AnEmptyListKeepsThePlayerOnUntilAVehicleArrives) {
    load({ground(), controller({{":RodoSceneController.player", "/Player"}}), player(0, 0, false)});
    frames(3);
    EXPECT_TRUE(object("Player").activeSelf());
    EXPECT_EQ(sc().lastCountOfList, 0);
    // A vehicle arriving later is set up by the start mode: the player is on foot, so it stays free.
    engine::GameObject* late = rt->Instantiate("car", Vector3(5, 0.62f, 0), engine::Quaternion::identity());
    ASSERT_NE(late, nullptr);
    // Gives the controller time to see that the list has grown from 0 to 1 and to set up the
    // newcomer.
    frames(2);
    EXPECT_EQ(sc().lastCountOfList, 1);
    EXPECT_EQ(late->GetComponent<game::RodoVehicleController>()->_vehicleState, State::isNull);
    EXPECT_TRUE(object("Player").activeSelf());
}

TEST_F(SceneFixture, AVehicleWithoutAControllerCreatesMainControlAndIsDriven) {
    load({ground(), car("CarA", 0, 0)});
    frames(2);
    // Nothing in the scene data has this name; the vehicle's own start-up brings the controller
    // into being, and the vehicle ends up in its list.
    engine::GameObject* mc = rt->findByPath("MainControl");
    ASSERT_NE(mc, nullptr);
    ASSERT_NE(mc->GetComponent<game::RodoSceneController>(), nullptr);
    EXPECT_EQ(mc->GetComponent<game::RodoSceneController>()->vehicles.size(), 1u);
    EXPECT_EQ(vehicle("CarA")._vehicleState, State::isPlayer);  // set up as the first vehicle at run time
}

// ---------------------------------------------------------------------------------------------------------
// Set-up errors

TEST_F(SceneFixture, DuplicateKeysStopTheControllerAndSwitchVehiclesOff) {
    // The horn is given T, which the default table already uses for enter/exit, so exactly one
    // pair clashes.
    load({ground(),
          controller(
              {{":RodoSceneController.controls.hornInput", "T"}, {":RodoSceneController.player", "/Player"}}),
          car("CarA", 0, 0), player(-5, 0, false)});
    frames(2);
    const std::string message =
        "There are similar commands in the 'controls' list. Use different keys for each command.";
    EXPECT_EQ(loggedCount(message), 2);  // once for the horn, once for enter/exit
    // After the error the vehicle is off and the player is on foot, so the scene is left with
    // nobody in a car.
    EXPECT_TRUE(sc().error);
    EXPECT_FALSE(object("CarA").activeSelf());
    EXPECT_TRUE(object("Player").activeSelf());
}

// The second controller is a copy with another name. Neither wins: both objects end up switched
// off, not just the later one.
TEST_F(SceneFixture, TwoControllersSwitchEachOtherOff) {
    Json second = controller();
    second["name"] = "OtherControl";
    load({ground(), controller(), second, car("CarA", 0, 0)});
    frames(1);
    EXPECT_TRUE(logged("Only one controller is allowed per scene"));
    EXPECT_FALSE(object("MainControl").activeSelf());
    EXPECT_FALSE(object("OtherControl").activeSelf());
}

// ---------------------------------------------------------------------------------------------------------
// Entering and leaving

class DoorFixture : public SceneFixture {
  protected:
    // Starts with the player on foot and two cars 20 m apart, so standing at one car's door leaves
    // the other out of reach. Extra objects are appended after the standard ones, which keeps the
    // cars' indices at 0 and 1.
    void loadOnFoot(Json extra = Json::array()) {
        Json objects = {ground(),
                        controller({{":RodoSceneController._StartingMode", "StartInThePlayer"},
                                    {":RodoSceneController.player", "/Player"}}),
                        car("CarA", 0, 0), car("CarB", 20, 0), player(-8, 0, true)};
        for (auto& o : extra) objects.push_back(o);
        load(objects);
        frames(30);  // the cars settle on their springs
    }
};

TEST_F(DoorFixture, EnterNearADoorLockForPointSevenSecondsThenLeaveByTheFirstFreeDoor) {
    loadOnFoot();
    // The spot is 2 m to the side of CarB's first door, so the nearest car is index 1 and not the
    // one the list starts with.
    putPlayer(door("CarB", 0) + Vector3(-2, 0, 0));
    press(KeyCode::T);
    EXPECT_EQ(sc().currentVehicle, 1);
    EXPECT_EQ(vehicle("CarB")._vehicleState, State::isPlayer);
    EXPECT_FALSE(object("Player").activeSelf());
    EXPECT_TRUE(sc().blockedInteraction);

    press(KeyCode::T);  // inside the lock: ignored
    EXPECT_EQ(vehicle("CarB")._vehicleState, State::isPlayer);
    // The frames already run by the ignored press count towards the lock as well, so by now its
    // 0.7 seconds are over.
    seconds(0.7f);
    EXPECT_FALSE(sc().blockedInteraction);

    // The door's position is taken before the key press, so the player is compared with where the
    // door was at the moment of leaving.
    Vector3 expected = door("CarB", 0);
    press(KeyCode::T);
    EXPECT_EQ(vehicle("CarB")._vehicleState, State::isNull);
    EXPECT_TRUE(object("Player").activeSelf());
    EXPECT_LT(Vector3::Distance(object("Player").transform().position(), expected), 0.05f);
}

TEST_F(DoorFixture, EnteringNeedsADoorStrictlyCloserThanMinDistance) {
    loadOnFoot();
    putPlayer(door("CarA", 0) + Vector3(-2.5f, 0, 0));
    // Sets the limit to exactly the measured distance. A comparison that accepted equality would
    // let the player in, so this pins the boundary itself.
    sc().minDistance = Vector3::Distance(object("Player").transform().position(), door("CarA", 0));
    press(KeyCode::T);
    EXPECT_EQ(vehicle("CarA")._vehicleState, State::isNull);
    EXPECT_TRUE(object("Player").activeSelf());
}

TEST_F(DoorFixture, ASwitchedOffVehicleIsNeverEntered) {
    loadOnFoot();
    // Switching by distance also turns near vehicles back on, which would undo the next line
    // before the key is pressed.
    sc().disableVehicleByDistance = false;
    object("CarA").SetActive(false);
    putPlayer(door("CarA", 0) + Vector3(-1, 0, 0));
    press(KeyCode::T);
    EXPECT_EQ(vehicle("CarA")._vehicleState, State::isNull);
    EXPECT_EQ(vehicle("CarB")._vehicleState, State::isNull);  // too far away
    EXPECT_TRUE(object("Player").activeSelf());
}

// Goes through the exits in order: door 0 blocked gives door 1, and both blocked gives a place
// above door 0.
TEST_F(DoorFixture, LeavingSkipsBlockedDoorsAndLiftsThePlayerWhenAllAreBlocked) {
    auto blocker = [](const std::string& name) {
        return Json{{"name", name},
                    {"components", Json::array({{{"type", "BoxCollider"}, {"size", {0.3, 0.3, 0.3}}}})}};
    };
    loadOnFoot({blocker("Block0"), blocker("Block1")});
    // The blockers must exist from the start, so they are parked far below the ground until a door
    // is to be blocked.
    object("Block0").transform().setPosition(Vector3(0, -50, 0));
    object("Block1").transform().setPosition(Vector3(0, -60, 0));
    putPlayer(door("CarA", 0) + Vector3(-1, 0, 0));
    press(KeyCode::T);
    ASSERT_EQ(vehicle("CarA")._vehicleState, State::isPlayer);

    object("Block0").transform().setPosition(door("CarA", 0));
    // Longer than the 0.7 second lock that entering sets; a press during the lock would be
    // ignored.
    seconds(0.8f);
    press(KeyCode::T);
    ASSERT_EQ(vehicle("CarA")._vehicleState, State::isNull);
    EXPECT_LT(Vector3::Distance(object("Player").transform().position(), door("CarA", 1)), 0.05f);

    // Block0 still stands at this door, yet the player gets in: a blocked door matters only for
    // leaving.
    putPlayer(door("CarA", 0) + Vector3(-1, 0, 0));
    seconds(0.8f);
    press(KeyCode::T);
    ASSERT_EQ(vehicle("CarA")._vehicleState, State::isPlayer);
    object("Block1").transform().setPosition(door("CarA", 1));
    seconds(0.8f);
    press(KeyCode::T);
    // With no free door the player is placed 3 m above the first one rather than kept inside the
    // car.
    EXPECT_LT(Vector3::Distance(object("Player").transform().position(), door("CarA", 0) + Vector3(0, 3, 0)),
              0.05f);
}

TEST_F(SceneFixture, ThePlayerTakesOverFromTheAutomaticDriverButNotTheOtherWayRound) {
    load({ground(),
          controller({{":RodoSceneController._StartingMode", "AIInControl"},
                      {":RodoSceneController.player", "/Player"}}),
          car("CarA", 0, 0), player(-8, 0, true)});
    // Lets the car settle on its springs, so the door position used below is steady.
    frames(30);
    ASSERT_EQ(vehicle("CarA")._vehicleState, State::isAI);
    putPlayer(door("CarA", 0) + Vector3(-1, 0, 0));
    press(KeyCode::T);
    EXPECT_EQ(vehicle("CarA")._vehicleState, State::isPlayer);
    // Asks for the automatic driver to take the seat. The player already has it, so the request
    // must change nothing.
    vehicle("CarA").EnterInVehicle(false);
    EXPECT_EQ(vehicle("CarA")._vehicleState, State::isPlayer);
}

TEST_F(SceneFixture, ThePromptShowsNearADoorWithTheKeyName) {
    load({ground(),
          controller({{":RodoSceneController._StartingMode", "StartInThePlayer"},
                      {":RodoSceneController.player", "/Player"}}),
          car("CarA", 0, 0), player(-30, 0, true)});
    frames(20);
    engine::GameObject& prompt = object("MainControl/Canvas/Default/enterVehicleText");
    // The text is built from the bound key even while the prompt is hidden, so changing the
    // default key changes this sentence.
    EXPECT_EQ(prompt.GetComponent<engine::Text>()->text, "Press 'T' to enter the vehicle.");
    EXPECT_FALSE(prompt.activeSelf());
    putPlayer(door("CarA", 0) + Vector3(-1, 0, 0));
    // The prompt is given 0.3 seconds to react, so the test does not demand a check of the door
    // distance in every frame.
    seconds(0.3f);
    EXPECT_TRUE(prompt.activeSelf());
    putPlayer(Vector3(-30, 0, 0));
    seconds(0.3f);
    EXPECT_FALSE(prompt.activeSelf());
}

// ---------------------------------------------------------------------------------------------------------
// Far vehicles, destroying, pause

TEST_F(SceneFixture, FarVehiclesAreSwitchedOffAndBackOn) {
    load({ground(), controller(), car("CarA", 0, 0), car("CarB", 600, 0)});
    frames(1);
    ASSERT_EQ(vehicle("CarA")._vehicleState, State::isPlayer);
    // The driven CarA is at the origin and CarB 600 m away. A quarter of a second is allowed for
    // the distance check to come round.
    seconds(0.25f);
    EXPECT_FALSE(object("CarB").activeSelf());
    EXPECT_TRUE(object("CarA").activeSelf());
    // The car is moved while switched off and must then come back, so the controller has to go on
    // measuring inactive vehicles. At 100 m it counts as near, which puts the limit between 100
    // and 600 m.
    object("CarB").transform().setPosition(Vector3(100, 0.62f, 0));
    seconds(0.25f);
    EXPECT_TRUE(object("CarB").activeSelf());
}

TEST_F(SceneFixture, DestroyingTheCurrentVehicleMovesTheIndexDown) {
    load({ground(), controller({{":RodoSceneController.startingVehicleName", "CarB"}}), car("CarA", 0, 0),
          car("CarB", 10, 0), car("CarC", 20, 0)});
    frames(1);
    ASSERT_EQ(sc().currentVehicle, 1);
    // The driven vehicle goes, so index 1 drops to 0 and the list shrinks from three to two. The
    // frame that follows lets the removal take effect.
    rt->Destroy(&object("CarB"));
    frames(1);
    EXPECT_EQ(sc().currentVehicle, 0);
    EXPECT_EQ(sc().vehicles.size(), 2u);
    // At index 0 there is nothing lower, so the index must stay there and not become -1.
    rt->Destroy(&object("CarA"));
    frames(1);
    EXPECT_EQ(sc().currentVehicle, 0);
}

TEST_F(SceneFixture, PauseKeyEasesTheTimeScaleDownAndUp) {
    load({ground(), controller(), car("CarA", 0, 0)});
    frames(1);
    press(KeyCode::P);
    EXPECT_TRUE(sc().pause);
    // Read right after the key press, when only the first part of the ease has run.
    float early = engine::Time::timeScale();
    EXPECT_LT(early, 1.0f);
    EXPECT_GT(early, 0.5f);  // eased, not stopped at once
    frames(120);
    EXPECT_LT(engine::Time::timeScale(), 0.01f);
    press(KeyCode::P);
    // The way back up has to progress although game time has almost stopped, so the easing must
    // not depend on scaled time alone.
    frames(120);
    EXPECT_GT(engine::Time::timeScale(), 0.99f);
}

}  // namespace
}  // namespace scenetest

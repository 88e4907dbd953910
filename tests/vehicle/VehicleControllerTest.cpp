// The vehicle component in a real runtime with physics: the enable check, start-up of body, wheels and
// fuel, the control states, the starter, the gearboxes, driving, braking and holding, ground friction,
// stability aids and the automatic drivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/store/PrefStore.h"
#include "game/vehicle/RodoAIFollowTargetExample.h"
#include "game/vehicle/RodoVehicleController.h"
#include "game/vehicle/VehicleLaws.h"
#include "game/vehicle/VehicleSceneLink.h"
#include "game/vehicle/VehicleTypes.h"
#include "support/FakeSceneController.h"

using namespace engine;
using game::RodoVehicleController;
using State = RodoVehicleController::ControlState;

namespace {

using test_support::FakeSceneController;

// Every test builds a new fixture, and with it its own runtime, scene controller and clock. The
// usual order is ground() first, then vehicle(), then frames() to let start-up run, then drive()
// to put the player inside with the engine on. Tests then write the vehicle's input fields
// directly and step time with frames() or until().
struct VehicleFixture : ::testing::Test {
    Runtime rt{Runtime::Options{}};
    FakeSceneController* scene = nullptr;
    // A frame of 1/60 s is shorter than the fixed step of 0.02 s set below, so some frames run no
    // physics step. Tests that need one step per frame call rt.frame(0.02f) instead.
    static constexpr float kDt = 1.0f / 60.0f;

    VehicleFixture() {
        rt.log().echo = false;
        registerPhysicsTypes(rt.types());
        game::registerVehicleTypes(rt.types());
        rt.time().fixedDeltaTime = 0.02f;
        // Created ahead of the vehicles, because they get listed in its `vehicles` and the
        // automatic driver tests depend on which vehicle it holds as current.
        scene = rt.CreateGameObject("MainControl")->AddComponent<FakeSceneController>();
    }

    // Flat ground from z = −200 to 1400, in 400 m tiles (wheels misbehave on boxes kilometres long).
    GameObject* ground() {
        GameObject* g = rt.CreateGameObject("Ground");
        for (int i = 0; i < 4; ++i) {
            GameObject* tile = rt.CreateGameObject("Tile" + std::to_string(i), &g->transform());
            // The centres lie at z = 0, 400, 800 and 1200, so neighbouring tiles meet edge to
            // edge. Half a metre down with a height of 1 puts the top face at y = 0.
            tile->transform().setPosition({0, -0.5f, 400.0f * static_cast<float>(i)});
            tile->AddComponent<BoxCollider>()->size = {400, 1, 400};
        }
        return g;
    }
    // The colliders sit on the tiles and not on the parent, so the tag has to reach the children
    // for a wheel's contact to show it.
    void tagGround(GameObject* g, const std::string& tag) {
        g->tag = tag;
        for (Transform* t : g->transform().children()) t->gameObject()->tag = tag;
    }

    // A 2000 kg four-wheeled vehicle with every record at its defaults, front wheels steering.
    // `configure` runs before the vehicle is switched on.
    RodoVehicleController* vehicle(const std::string& name = "Car", Vector3 pos = {0, 0.8f, 0},
                                   const std::function<void(RodoVehicleController&)>& configure = {}) {
        GameObject* car = rt.CreateGameObject(name);
        // Kept inactive while the parts are added. The enable check switches off a vehicle that
        // lacks a main wheel, so the wheels must be in their slots before activation.
        car->SetActive(false);
        car->transform().setPosition(pos);
        car->AddComponent<Rigidbody>();
        auto* body = car->AddComponent<BoxCollider>();
        body->size = {1.8f, 0.5f, 4};
        body->center = {0, 0.6f, 0};
        auto* v = car->AddComponent<RodoVehicleController>();
        // The key under which the fuel is saved, such as "CarFuel" for the default name. Tests
        // that read or preset the saved fuel build the same string.
        v->NomeParaSalvar = name + "Fuel";
        // The order right front, left front, right rear, left rear is shared by `slots`, `at` and
        // `names`. The wheelTurn line below relies on it too, as indices 0 and 1 must be the front
        // wheels.
        game::WheelClass* slots[4] = {&v->_wheels.rightFrontWheel, &v->_wheels.leftFrontWheel,
                                      &v->_wheels.rightRearWheel, &v->_wheels.leftRearWheel};
        // The layout is symmetric, with 1.6 m between left and right and 2.8 m between front and
        // rear. Start-up compares the wheels' alignment, so an uneven position here would halve
        // the steering assist in the tests that use this vehicle.
        const Vector3 at[4] = {{0.8f, 0, 1.4f}, {-0.8f, 0, 1.4f}, {0.8f, 0, -1.4f}, {-0.8f, 0, -1.4f}};
        const char* names[4] = {"RF", "LF", "RR", "LR"};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = rt.CreateGameObject(names[i], &car->transform());
            w->transform().setLocalPosition(at[i]);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->radius = 0.4f;
            slots[i]->wheelCollider = wc;
            slots[i]->wheelTurn = i < 2;
        }
        if (configure) configure(*v);
        car->SetActive(true);
        return v;
    }

    void frames(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient just below a whole number loses no
        // frame. For example 0.05 s gives 3 frames, and 0.02 s gives 1 frame (1.2 + 0.5, cut to
        // 1).
        const int n = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < n; ++i) rt.frame(kDt);
    }
    // Runs until `done` or the time is up; returns the seconds it took (or -1).
    float until(float maxSeconds, const std::function<bool()>& done) {
        float t = 0;
        while (t < maxSeconds) {
            // The frame runs before the condition is tested, so a condition that already holds
            // still costs one frame and returns kDt. A success is therefore above 0, which lets
            // callers tell it from the -1 of a timeout with a plain "greater than 0" check.
            rt.frame(kDt);
            t += kDt;
            if (done()) return t;
        }
        return -1;
    }
    // Sets the engine flag by hand to skip the 1.5 s starter delay, which has its own test. Entry
    // comes first so that the vehicle already has a driver when the engine is marked as running.
    void drive(RodoVehicleController* v) {
        v->EnterInVehicle(true);
        v->theEngineIsRunning = true;
    }
};

// ---- enable and start -------------------------------------------------------------------------------

TEST_F(VehicleFixture, MissingMainWheelSwitchesTheVehicleOffAndKeepsItListed) {
    // One rear wheel is removed through `configure`, that is before activation, so the enable
    // check meets a vehicle with three main wheels.
    auto* v = vehicle("Truck", {0, 0.8f, 0},
                      [](RodoVehicleController& c) { c._wheels.leftRearWheel.wheelCollider = nullptr; });
    EXPECT_TRUE(v->_error);
    EXPECT_FALSE(v->gameObject()->activeSelf());
    EXPECT_TRUE(
        rt.log().contains("The vehicle Truck must have at least the four main wheels associated with its "
                          "variables, within class '_wheels'.",
                          Log::Level::Error));
    // Being switched off does not take the vehicle out of the scene's list, so code that walks the
    // list must expect inactive vehicles in it.
    ASSERT_EQ(scene->vehicles.size(), 1u);
    EXPECT_EQ(scene->vehicles[0], v);
    frames(0.2f);  // start does nothing, nothing crashes
    // Start-up would have set this to 350, as the next test shows. The 0 proves that it was
    // skipped.
    EXPECT_FLOAT_EQ(v->vehicleLife, 0);
}

TEST_F(VehicleFixture, StartSetsUpBodyWheelsAndState) {
    ground();
    auto* v = vehicle();
    frames(0.05f);
    auto* rb = v->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass, 2000);
    EXPECT_FLOAT_EQ(rb->angularDrag, 0.05f);
    EXPECT_FLOAT_EQ(rb->maxAngularVelocity, 14);
    EXPECT_FLOAT_EQ(rb->maxDepenetrationVelocity, 8);
    EXPECT_EQ(rb->interpolation, RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic);
    // Asserted before the loop, which would pass without checking anything if the list were empty.
    ASSERT_EQ(v->wheelColliderList.size(), 4u);
    for (WheelCollider* wc : v->wheelColliderList) {
        EXPECT_FLOAT_EQ(wc->wheelDampingRate, 0.75f);
        EXPECT_FLOAT_EQ(wc->mass, 150);
        EXPECT_FLOAT_EQ(wc->suspensionDistance, 0.25f);
        EXPECT_FLOAT_EQ(wc->suspensionSpring.spring, 45000);
        EXPECT_FLOAT_EQ(wc->suspensionSpring.damper, 2500);
        EXPECT_FLOAT_EQ(wc->suspensionSpring.targetPosition, 0.5f);
        EXPECT_FLOAT_EQ(wc->forwardFriction.extremumSlip, 1);
        EXPECT_FLOAT_EQ(wc->forwardFriction.extremumValue, 1.5f);
        EXPECT_FLOAT_EQ(wc->forwardFriction.stiffness, 1.5f);
        EXPECT_FLOAT_EQ(wc->sidewaysFriction.asymptoteSlip, 0.5f);
        EXPECT_FLOAT_EQ(wc->sidewaysFriction.stiffness, 0.8f);
    }
    EXPECT_EQ(v->_vehicleState, State::isNull);
    EXPECT_FLOAT_EQ(v->vehicleLife, 350);
    EXPECT_FLOAT_EQ(v->currentFuelLiters, 50);  // nothing saved: a full tank
    // The sign is left open, and just the distance from zero is checked.
    EXPECT_GT(std::fabs(v->volantDistortion), 0.025f);
    // One door marker, created at the vehicle and parented to it.
    ASSERT_EQ(v->doorPosition.size(), 1u);
    // Stops the test here on null, because the next two lines dereference the marker.
    ASSERT_NE(v->doorPosition[0], nullptr);
    EXPECT_EQ(v->doorPosition[0]->name, "doorPos");
    EXPECT_EQ(v->doorPosition[0]->transform().parent(), &v->transform());
    // Aligned wheels keep the steering assist.
    EXPECT_FLOAT_EQ(v->_steeringWheel.steeringAssist, 0.5f);
    EXPECT_FLOAT_EQ(v->_vehicleSettings.rpmCurve.Evaluate(0.85f), 850);
}

TEST_F(VehicleFixture, MisalignedWheelsHalveTheSteeringAssist) {
    auto* v = vehicle("Van", {0, 0.8f, 0}, [](RodoVehicleController& c) {
        // Moves the left rear wheel from x = -0.8 to -0.9, which puts it 0.1 m out of line with
        // the left front wheel. The assist then drops from its default 0.5 to 0.25.
        c._wheels.leftRearWheel.wheelCollider->transform().setLocalPosition({-0.9f, 0, -1.4f});
    });
    frames(0.05f);
    EXPECT_FLOAT_EQ(v->_steeringWheel.steeringAssist, 0.25f);
    EXPECT_TRUE(rt.log().contains("The vehicle 'Van' has its wheels misaligned", Log::Level::Warning));
}

TEST_F(VehicleFixture, FuelIsReadBackAndSavedEveryTempoParaSalvarSeconds) {
    // Has to be written before the vehicle starts, since start-up reads the saved value and falls
    // back to a full tank when there is none.
    rt.prefs().setFloat("CarFuel", 12.5f);
    auto* v = vehicle();
    frames(0.05f);
    EXPECT_FLOAT_EQ(v->currentFuelLiters, 12.5f);
    // Nobody enters the vehicle here, so the value set by hand stays in place to be saved. A
    // driven vehicle with the default infinite fuel would be refilled.
    v->currentFuelLiters = 30;
    frames(4.8f);
    // About 4.85 s have passed, which is short of the 5 s period, so the store still holds the old
    // value. The 0.4 s that follow carry the clock over the mark.
    EXPECT_FLOAT_EQ(rt.prefs().getFloat("CarFuel"), 12.5f);
    frames(0.4f);  // 5 s after start
    EXPECT_FLOAT_EQ(rt.prefs().getFloat("CarFuel"), 30);
    v->currentFuelLiters = 20;
    // A whole further period, so the second save falls inside it wherever exactly the first one
    // happened. This shows that the timer repeats.
    frames(5.0f);
    EXPECT_FLOAT_EQ(rt.prefs().getFloat("CarFuel"), 20);
}

// A 300-litre tank idling for a minute burns what the law says: each frame's burn is far below a float's
// step at that level, so it must not be rounded away frame by frame.
TEST_F(VehicleFixture, IdleBurnFromABigTankFollowsTheLaw) {
    ground();
    auto* v = vehicle("Truck", {0, 0.8f, 0}, [](RodoVehicleController& c) {
        // At 300 neighbouring float values lie about 0.00003 litres apart. Subtracting less than
        // half of that from a plain float would leave it unchanged, which is the loss this test
        // guards against.
        c._fuel.capacityInLiters = 300;
        // Without this the tank would be held full and no burn could be measured.
        c._fuel.infinityFuel = false;
    });
    frames(0.05f);
    drive(v);
    ASSERT_FLOAT_EQ(v->currentFuelLiters, 300);
    double expected = 0;
    // 3600 frames of 1/60 s make the minute.
    for (int i = 0; i < 3600; ++i) {
        rt.frame(kDt);
        // Sums the law in double, using the pitch the vehicle has after each frame. The expected
        // value thus follows the engine's real course instead of assuming a constant idle, and the
        // sum itself adds no rounding of note.
        expected +=
            game::laws::fuelBurn(v->_fuel.consumption, v->pitchAUDforRPM, v->_sounds.speedOfEngineSound, kDt);
    }
    // A law that returned 0 would give a tolerance of 0 and match a tank that never burns, so a
    // real burn is required first.
    ASSERT_GT(expected, 0.0);
    EXPECT_NEAR(300.0 - v->currentFuelLiters, expected, expected * 0.005);
}

// ---- control states ---------------------------------------------------------------------------------

TEST_F(VehicleFixture, ControlStateTransitions) {
    auto* v = vehicle();
    frames(0.05f);
    // The argument picks the driver: false hands the vehicle to the automatic driver, true to the
    // player.
    v->EnterInVehicle(false);
    EXPECT_EQ(v->_vehicleState, State::isAI);
    EXPECT_TRUE(v->automaticGears);
    EXPECT_FALSE(v->handBrakeTrue);
    v->EnterInVehicle(true);  // the player takes over
    EXPECT_EQ(v->_vehicleState, State::isPlayer);
    v->EnterInVehicle(false);  // the automatic driver never takes over from the player
    EXPECT_EQ(v->_vehicleState, State::isPlayer);
    v->ExitTheVehicle();
    EXPECT_EQ(v->_vehicleState, State::isNull);
    EXPECT_TRUE(v->handBrakeTrue);  // automatic gears pull the hand brake
    EXPECT_TRUE(v->handBrakeSoundWasPlayed);
    // In state isAI the gearbox is always automatic.
    v->EnterInVehicle(false);
    // Written straight to the field, to show that the update puts it back within a frame while the
    // automatic driver is in control.
    v->automaticGears = false;
    frames(0.02f);
    EXPECT_TRUE(v->automaticGears);
    // Manual gears: leaving does not pull the hand brake.
    v->EnterInVehicle(true);
    // Set after the player has entered, because the frame spent under the automatic driver turned
    // automatic gears back on. The hand brake is cleared as well, so that a brake pulled on
    // leaving would show.
    v->automaticGears = false;
    v->handBrakeTrue = false;
    v->ExitTheVehicle();
    EXPECT_FALSE(v->handBrakeTrue);
}

TEST_F(VehicleFixture, LeftVehicleLocksItsHandBrakeWheels) {
    ground();
    // Takes one wheel out of the hand brake, so a single run shows a locked wheel and an exempt
    // wheel side by side.
    auto* v = vehicle("Car", {0, 0.8f, 0},
                      [](RodoVehicleController& c) { c._wheels.rightFrontWheel.wheelHandBrake = false; });
    frames(0.5f);
    drive(v);
    v->ExitTheVehicle();  // automatic gears: the hand brake is pulled
    frames(0.5f);
    // Comes to 2,400,000. The left rear wheel has to reach it, while the right front wheel must
    // stay between 0 and this value, which separates the hand brake from the parking hold.
    const float lock = 1000 * 0.6f * 2000 * 2;
    EXPECT_GE(v->_wheels.leftRearWheel.wheelCollider->brakeTorque, lock);
    EXPECT_LT(v->_wheels.rightFrontWheel.wheelCollider->brakeTorque, lock);  // only the parking hold grows
    EXPECT_GT(v->_wheels.rightFrontWheel.wheelCollider->brakeTorque, 0);
    frames(5);
    EXPECT_LT(v->KMh, 0.1f);
}

TEST_F(VehicleFixture, CamerasFollowTheControlState) {
    auto* v = vehicle("Car", {0, 0.8f, 0}, [&](RodoVehicleController& c) {
        // The cameras are in the list before activation, so start-up finds them and switches both
        // off while nobody is inside.
        for (int i = 0; i < 2; ++i) {
            game::CameraTypeClass cam;
            cam._camera = rt.CreateGameObject("Cam" + std::to_string(i));
            c._cameras.vehicleCameras.push_back(cam);
        }
    });
    frames(0.05f);
    auto cam = [&](int i) {
        return v->_cameras.vehicleCameras[static_cast<size_t>(i)]._camera->activeSelf();
    };
    EXPECT_FALSE(cam(0));
    EXPECT_FALSE(cam(1));
    // Chosen before entry, so that entering must honour the index. With index 0 the test could not
    // tell the chosen camera from the first one.
    v->indexCamera = 1;
    v->EnterInVehicle(true);
    EXPECT_FALSE(cam(0));
    EXPECT_TRUE(cam(1));
    EXPECT_EQ(v->cameraTypeIndice, -1);
    v->ExitTheVehicle();
    EXPECT_FALSE(cam(1));
}

// ---- engine -----------------------------------------------------------------------------------------

TEST_F(VehicleFixture, ThrottleStartsTheEngineAfterTheStarterDelayAndLeavingStopsIt) {
    ground();
    auto* v = vehicle();
    frames(0.05f);
    v->EnterInVehicle(true);
    // Together with the 0.6 further down this brackets the threshold: 0.4 must leave the starter
    // alone and 0.6 must trigger it.
    v->verticalInput = 0.4f;  // below the player's start threshold
    frames(0.1f);
    EXPECT_TRUE(v->youCanCall);
    v->verticalInput = 0.6f;
    rt.frame(kDt);
    // youCanCall tells whether the starter is free. It drops as soon as the starter is called and
    // comes back once the engine runs, so a held throttle does not call it again meanwhile.
    EXPECT_FALSE(v->youCanCall);
    EXPECT_TRUE(v->enableEngineSound);
    // The frame that called the starter has already run, so the time measured here is the delay
    // alone. The tolerance of 0.05 s covers three frames.
    const float t = until(3, [&] { return v->theEngineIsRunning; });
    EXPECT_NEAR(t, 1.5f, 0.05f);
    EXPECT_TRUE(v->youCanCall);
    // Leaving stops it in the next frame; the starter is blocked for 0.8 × delay.
    v->verticalInput = 0;
    v->ExitTheVehicle();
    rt.frame(kDt);
    EXPECT_FALSE(v->theEngineIsRunning);
    // The block after a stop uses the same flag as a running starter. With a delay of 1.5 s it
    // lasts 0.8 × 1.5 = 1.2 s.
    EXPECT_FALSE(v->youCanCall);
    EXPECT_NEAR(until(3, [&] { return v->youCanCall; }), 1.2f, 0.05f);
    // Re-entering needs the full starter delay again.
    v->EnterInVehicle(true);
    v->verticalInput = 1;
    // One frame longer than the first measurement, because here the frame in which the throttle is
    // noticed is part of the measured time.
    EXPECT_NEAR(until(3, [&] { return v->theEngineIsRunning; }), 1.5f + kDt, 0.05f);
}

TEST_F(VehicleFixture, EmptyTankStopsTheEngineAndBlocksTheStarter) {
    ground();
    // Infinite fuel is on by default and would refill the tank, so it has to be off for the tank
    // to run dry.
    auto* v = vehicle("Car", {0, 0.8f, 0}, [](RodoVehicleController& c) { c._fuel.infinityFuel = false; });
    frames(0.05f);
    drive(v);
    // Little enough to be used up within the six frames that follow. The check then asks for 0, so
    // the level must stop there and not go negative.
    v->currentFuelLiters = 0.0001f;
    frames(0.1f);
    EXPECT_FLOAT_EQ(v->currentFuelLiters, 0);
    EXPECT_FALSE(v->theEngineIsRunning);
    // Longer than the 1.2 s starter block seen after a stop in the test above, so that the refusal
    // below comes from the empty tank and not from that block.
    frames(1.5f);
    EXPECT_FALSE(v->TryStartEngine());
    v->verticalInput = 1;
    // Two seconds of full throttle exceed the 1.5 s starter delay, so a starter that had been
    // called would have finished by now.
    frames(2);
    EXPECT_FALSE(v->theEngineIsRunning);
    EXPECT_NEAR(v->_vehicleSettings.vehicleRPMValue, 0, 1);
}

TEST_F(VehicleFixture, InfiniteFuelHoldsTheTankFull) {
    ground();
    auto* v = vehicle();
    frames(0.05f);
    drive(v);
    // The level is lowered by hand, and within 0.1 s the update must bring it back to the capacity
    // of 50.
    v->currentFuelLiters = 10;
    frames(0.1f);
    EXPECT_FLOAT_EQ(v->currentFuelLiters, 50);
}

// ---- gearboxes --------------------------------------------------------------------------------------

TEST_F(VehicleFixture, ManualShiftsStepThroughNeutralIntoReverse) {
    ground();
    auto* v = vehicle();
    frames(0.05f);
    drive(v);
    // Set after drive(), and the gear is then forced to neutral, so that the shifts below start
    // from a known gear.
    v->automaticGears = false;
    v->currentGear = 0;
    // The argument is the gear to go to, not a step up or down: later ChangeGears(0) leads from
    // reverse to neutral.
    v->ChangeGears(-1);
    EXPECT_TRUE(v->changinGears);
    v->ChangeGears(1);  // refused while shifting
    // A shift takes time, and changinGears stays set until it is done. 0.45 s is enough to finish
    // one. The gear of -1 afterwards shows that the call for gear 1 was dropped and not queued.
    frames(0.45f);
    EXPECT_FALSE(v->changinGears);
    EXPECT_EQ(v->currentGear, -1);
    v->ChangeGears(-2);  // below reverse: refused
    EXPECT_FALSE(v->changinGears);
    v->ChangeGears(0);
    frames(0.45f);
    EXPECT_EQ(v->currentGear, 0);
    // Writing the gear directly avoids waiting for seven shifts in a row.
    v->currentGear = 7;
    v->ChangeGears(8);  // above the top gear: refused
    EXPECT_FALSE(v->changinGears);
}

TEST_F(VehicleFixture, NeutralRevBuildsExtraTorqueForThePlayer) {
    ground();
    auto* v = vehicle();
    frames(0.05f);
    drive(v);
    v->automaticGears = false;
    // Gear 0 is neutral, where full throttle raises the pitch and the extra torque factor but must
    // leave the wheels without motor torque.
    v->currentGear = 0;
    v->verticalInput = 1;
    frames(3);
    EXPECT_NEAR(v->pitchAUDforRPM, 3.5f, 1e-4);
    EXPECT_GT(v->rpmTorqueFactor, 3.5f);
    EXPECT_LT(v->GetComponent<Rigidbody>()->velocity().magnitude(), 0.1f);  // neutral: no drive torque
    for (WheelCollider* wc : v->wheelColliderList) EXPECT_FLOAT_EQ(wc->motorTorque, 0);
}

TEST_F(VehicleFixture, PullsAwayShiftsUpAndBrakesToAStop) {
    ground();
    auto* v = vehicle();
    frames(0.5f);
    drive(v);
    v->verticalInput = 1;
    int highest = 0;
    // The limit of 40 s is generous on purpose. What counts is that the automatic gearbox gets to
    // gear 3 under full throttle, not how quickly.
    const float toGear3 = until(40, [&] {
        highest = std::max(highest, v->currentGear);
        return v->currentGear >= 3;
    });
    ASSERT_GT(toGear3, 0) << "KMh " << v->KMh << " gear " << v->currentGear;
    EXPECT_GT(v->KMh, 48.75f);  // above gear 2's entry
    // With the throttle held for the whole run, shift requests must not pile up.
    EXPECT_LT(v->pendingAutoShifts(), 4);
    // Full brake: ABS takes the foot brake off the wheels above 1.2 km/h and the vehicle stops.
    v->verticalInput = -1;
    // The same input axis serves both pedals: a negative value while rolling forwards brakes.
    // Speed has to fall below 1 km/h within 30 s.
    const float stop = until(30, [&] { return v->KMh < 1; });
    ASSERT_GT(stop, 0);
    EXPECT_TRUE(v->isBraking);
    // Standing with no pedal: the standstill hold takes over and keeps it there.
    v->verticalInput = 0;
    ASSERT_GT(until(5, [&] { return v->brakingAuto; }), 0);
    // Two more seconds without a pedal show that the hold stays on, and does not release and grab
    // again as the vehicle settles.
    frames(2);
    EXPECT_TRUE(v->brakingAuto);
    EXPECT_LT(v->KMh, 0.5f);
}

TEST_F(VehicleFixture, NoDriveTorqueAboveTheTopSpeed) {
    ground();
    auto* v =
        vehicle("Car", {0, 0.8f, 0}, [](RodoVehicleController& c) { c._vehicleTorque.maxVelocityKMh = 20; });
    frames(0.5f);
    drive(v);
    v->verticalInput = 1;
    // The result is not checked, because the missing drive torque may keep the vehicle from
    // getting past 20.5 km/h. The torque check after it therefore runs just when the speed is
    // above 20, while the limit of 26 applies in either case.
    until(20, [&] { return v->KMh > 20.5f; });
    rt.frame(kDt);
    if (v->KMh > 20) {
        for (WheelCollider* wc : v->wheelColliderList) EXPECT_FLOAT_EQ(wc->motorTorque, 0);
    }
    // Full throttle stays on for these 5 s, so the bound also covers the overshoot past the limit
    // of 20 km/h.
    frames(5);
    EXPECT_LT(v->KMh, 26);
}

// ---- steering, step length ------------------------------------------------------------------------------

TEST_F(VehicleFixture, SteeringFollowsTheInputAtItsRate) {
    ground();
    auto* v = vehicle();
    frames(0.5f);
    drive(v);
    v->horizontalInput = 1;
    // Frames as long as the fixed step are used here, so that the number of steps is known
    // exactly.
    for (int i = 0; i < 5; ++i) rt.frame(0.02f);  // five steps of 0.02 s
    // At a rate of 1.75 per second, five steps give 5 × 0.02 × 1.75 = 0.175. One step is worth
    // 0.035, so the tolerance of 0.02 would catch a step too many or too few.
    EXPECT_NEAR(v->angleSteeringClamp, 5 * 0.02f * 1.75f, 0.02f);
    // From 0.175 to the full 1 takes about 0.47 s at that rate, so after a second the steering is
    // at its end stop of 25 degrees.
    frames(1);
    EXPECT_NEAR(v->finalAngleDegress, 25, 1e-3);
    EXPECT_NEAR(v->_wheels.rightFrontWheel.wheelCollider->steerAngle, 25, 1e-3);
    // The rear wheels were built with wheelTurn off and must stay straight.
    EXPECT_FLOAT_EQ(v->_wheels.rightRearWheel.wheelCollider->steerAngle, 0);
}

TEST_F(VehicleFixture, OddStepLengthFallsBackTo002) {
    auto* v = vehicle();
    // Overrides the 0.02 s of the fixture. The frame that follows is kept to 1 ms, which is 20
    // such steps, to limit the physics work. The vehicle's own copy is what falls back to 0.02.
    rt.time().fixedDeltaTime = 0.00005f;
    rt.frame(0.001f);
    EXPECT_FLOAT_EQ(v->fixedDeltaTime, 0.02f);
}

TEST_F(VehicleFixture, IndicatorCancelsAfterACompletedTurn) {
    ground();
    auto* v = vehicle();
    frames(0.5f);
    drive(v);
    v->rightBlinkersOn = true;
    // Set together with the blinker, as both are cleared once the turn is over.
    v->disableBlinkers1 = true;
    frames(0.5f);  // straight: stays on
    EXPECT_TRUE(v->rightBlinkersOn);
    v->horizontalInput = 1;
    // Full lock takes about 0.57 s at 1.75 per second, so one second is enough to turn in fully,
    // and the next one enough to come back to straight.
    frames(1);
    v->horizontalInput = 0;
    frames(1);
    EXPECT_FALSE(v->rightBlinkersOn);
    EXPECT_FALSE(v->disableBlinkers1);
}

// ---- ground friction and stability -----------------------------------------------------------------

TEST_F(VehicleFixture, GroundEntryChangesStiffnessAndTorque) {
    GameObject* g = ground();
    tagGround(g, "Dirt");
    // The friction values differ from the defaults of 1.5 and 0.8, so a match below can come just
    // from this entry.
    auto* v = vehicle("Car", {0, 0.8f, 0}, [](RodoVehicleController& c) {
        game::GroundFrictionSubClass dirt;
        dirt.groundTag = "Dirt";
        dirt.forwardFriction = 0.7f;
        dirt.sidewaysFriction = 0.5f;
        dirt.torqueInThisGround = 0.5f;
        c._groundFriction.grounds.push_back(dirt);
    });
    frames(0.5f);
    drive(v);
    v->verticalInput = 1;
    // Lets the wheels roll on the tagged tiles for a while, so the change must hold over many
    // steps and not just on first contact.
    frames(2);
    for (WheelCollider* wc : v->wheelColliderList) {
        EXPECT_FLOAT_EQ(wc->forwardFriction.stiffness, 0.7f);
        EXPECT_FLOAT_EQ(wc->sidewaysFriction.stiffness, 0.5f);
        EXPECT_FLOAT_EQ(wc->forwardFriction.extremumValue, 1.5f);  // the other values stay
    }
}

TEST_F(VehicleFixture, EmptyGroundListKeepsTheStartStiffness) {
    GameObject* g = ground();
    // The ground carries the same tag as in the test above, but no entry names it, so the default
    // of 1.5 has to remain.
    tagGround(g, "Dirt");
    auto* v = vehicle();
    frames(0.5f);
    drive(v);
    v->verticalInput = 1;
    frames(2);
    for (WheelCollider* wc : v->wheelColliderList) EXPECT_FLOAT_EQ(wc->forwardFriction.stiffness, 1.5f);
}

TEST_F(VehicleFixture, TiltFactorOnASideSlope) {
    auto* v = vehicle();
    frames(0.05f);
    v->transform().setRotation(Quaternion::Euler(0, 0, 45));
    rt.frame(0.02f);
    // The factor is the cosine of the tilt: at 45 degrees it is √0.5, about 0.707.
    EXPECT_NEAR(v->inclinationFactorForcesDown, std::sqrt(0.5f), 1e-3);
    v->transform().setRotation(Quaternion::Euler(0, 0, 90));
    rt.frame(0.02f);
    // The cosine of 90 degrees is 0, but the factor has a lower limit of 0.2.
    EXPECT_NEAR(v->inclinationFactorForcesDown, 0.2f, 1e-5);
}

TEST_F(VehicleFixture, CoastingResistanceAfterTwoSecondsWithoutPedal) {
    ground();
    auto* v = vehicle();
    frames(0.5f);
    drive(v);
    // 50 km/h converted to metres per second, about 13.9, along the way the vehicle faces.
    v->GetComponent<Rigidbody>()->setVelocity({0, 0, 50 / 3.6f});
    v->verticalInput = 0;
    // The timer may already have counted during the settling time above, so it is set back to give
    // the 2 s a known start.
    v->reverseForceTimer = 0;
    frames(1.5f);
    EXPECT_LT(v->reverseForceTimer, 2.0f);
    const float before = v->KMh;
    // Brings the time without a pedal to 3.5 s. The resistance has then been at work for part of
    // this stretch, and the timer has reached its cap.
    frames(2.0f);
    EXPECT_NEAR(v->reverseForceTimer, 3.1f, 0.03f);  // capped
    EXPECT_LT(v->KMh, before - 2.5f);                // 0.3 × M against the motion, on top of the drag
    // A light touch is enough: one step with the pedal at 0.2 sets the timer back to 0.
    v->verticalInput = 0.2f;
    rt.frame(0.02f);
    EXPECT_FLOAT_EQ(v->reverseForceTimer, 0);
}

// ---- parked vehicles sleep ---------------------------------------------------------------------------

enum class Parked { Left, Standing, HandBrake };
// One parking case. Left means nobody ever enters, Standing means the player is inside with no
// pedal and the hand brake off, and HandBrake means the player is inside with it pulled.
struct Parking {
    const char* name;
    float grade;  // rise per metre along +z, the way the vehicle faces
    Parked how;
};

// Runs the same parking test for each row of the table at the end of this section. The ground, the
// vehicle's start position and its rotation are all derived from slope(), so they agree for any
// grade.
struct ParkingFixture : VehicleFixture, ::testing::WithParamInterface<Parking> {
    // The ground's top face through the origin, rising along +z.
    Quaternion slope() const {
        // A grade of 0.1 gives atan(0.1), about 5.7 degrees. The minus sign is needed because a
        // positive turn about x tips +z downwards.
        return Quaternion::Euler(-std::atan(GetParam().grade) * Mathf::Rad2Deg, 0, 0);
    }
    void slopedGround() {
        GameObject* g = rt.CreateGameObject("Ground");
        g->transform().setRotation(slope());
        // The box centre is moved half its height along the slope's own normal and not straight
        // down, which keeps the top face passing through the origin.
        g->transform().setPosition(slope() * Vector3{0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {400, 1, 400};
    }
    bool asleep(RodoVehicleController* v) const { return v->isAsleep(); }
};

TEST_P(ParkingFixture, AParkedVehicleSleepsWhereItStandsAndPullsAwayOnTheThrottle) {
    slopedGround();
    // Placed 0.8 m above the ground along its normal and turned to match it, so that the four
    // wheels come down together.
    auto* v = vehicle("Truck", slope() * Vector3{0, 0.8f, 0}, [&](RodoVehicleController& c) {
        c.transform().setRotation(slope());
        c._vehicleSettings.startBraking = true;  // held from the start, as a parked one is
    });
    frames(0.5f);
    if (GetParam().how != Parked::Left) {
        drive(v);
        // Written in both cases, since the Standing case needs the hand brake to be off and not
        // merely left as it was.
        v->handBrakeTrue = GetParam().how == Parked::HandBrake;
    }
    frames(1.5f);
    // Taken 2 s after the start, once the suspension has come to rest. Creep down the slope from
    // here until sleep counts against the 5 mm allowed below.
    const Vector3 settled = v->transform().position();
    ASSERT_GT(until(8, [&] { return asleep(v); }), 0) << "KMh " << v->KMh;
    const Vector3 atSleep = v->transform().position();
    EXPECT_LT(Vector3::Distance(atSleep, settled), 0.005f) << "no creep, sink or lift on falling asleep";
    frames(3);
    EXPECT_TRUE(asleep(v));
    // An exact comparison is meant: a sleeping body must not move at all, not even by a rounding
    // step.
    EXPECT_EQ(v->transform().position(), atSleep);
    // The ground contact must outlast the sleep, since the wheels still have to report it while no
    // motion takes place.
    EXPECT_EQ(v->groundedWheels, 4);
    for (engine::WheelCollider* wc : v->wheelColliderList) EXPECT_TRUE(wc->isGrounded());

    // The throttle wakes it within a step; it does not jump off its springs, and it drives away.
    if (GetParam().how == Parked::Left) drive(v);
    v->handBrakeTrue = false;
    v->verticalInput = 1;
    // Three or four frames of 1/60 s, enough to include at least one fixed step of 0.02 s.
    ASSERT_GT(until(0.05f, [&] { return !asleep(v); }), 0);
    const Vector3 normal = slope() * Vector3::up();
    float lift = 0;
    // The condition returns false on purpose, so that until() runs its full time and acts as a
    // probe after each frame. Its result of -1 is of no interest.
    until(0.3f, [&] {
        // Measures along the ground's normal, so that driving up the slope does not count as lift.
        lift = std::max(lift, std::fabs(Vector3::Dot(v->transform().position() - atSleep, normal)));
        return false;
    });
    EXPECT_LT(lift, 0.01f);
    frames(3);
    // The signed distance along the vehicle's forward direction, so rolling backwards down the
    // slope would fail.
    EXPECT_GT(Vector3::Dot(v->transform().position() - atSleep, v->transform().forward()), 1.0f);
}

// The last argument turns each row's name into the test's suffix. GoogleTest accepts letters,
// digits and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(FlatAndSlope, ParkingFixture,
                         ::testing::Values(Parking{"LeftOnTheFlat", 0.0f, Parked::Left},
                                           Parking{"StandingOnTheFlat", 0.0f, Parked::Standing},
                                           Parking{"LeftOnASlope", 0.1f, Parked::Left},
                                           Parking{"HandBrakeOnASlope", 0.1f, Parked::HandBrake}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(VehicleFixture, ASleepingVehicleWakesWhenHitAndSettlesAgain) {
    ground();
    auto* v = vehicle("Truck");
    // Nobody is inside, so the vehicle has to fall asleep from its parking hold alone.
    ASSERT_GT(until(8, [&] { return v->isAsleep(); }), 0);
    const Vector3 atSleep = v->transform().position();
    // A 1 t crate thrown at its side.
    GameObject* crate = rt.CreateGameObject("Crate");
    // The crate's near face is at x = 3.1 and the body's side at x = 0.9. At 10 m/s the gap of 2.2
    // m closes in about 0.22 s, well within the second that is watched below. The height is that
    // of the body's centre.
    crate->transform().setPosition({3.5f, atSleep.y + 0.6f, 0});
    auto* body = crate->AddComponent<Rigidbody>();
    body->mass = 1000;
    crate->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
    rt.frame(kDt);
    body->setVelocity({-10, 0, 0});
    bool woke = false;
    until(1, [&] {
        // Remembers a waking seen in any frame, as the vehicle could be asleep again by the end of
        // the second.
        woke = woke || !v->isAsleep();
        return false;
    });
    EXPECT_TRUE(woke);
    EXPECT_GT(Vector3::Distance(v->transform().position(), atSleep), 0.001f) << "the hit moved it";
    // The crate taken away (it may lie against a wheel, and a vehicle on a body that moves stays awake), the
    // vehicle settles and sleeps again.
    rt.Destroy(crate);
    EXPECT_GT(until(10, [&] { return v->isAsleep(); }), 0);
}

// ---- automatic drivers ------------------------------------------------------------------------------

TEST_F(VehicleFixture, AutomaticDriverTakesAndReleasesAVehicleThatIsNotCurrent) {
    ground();
    // The first vehicle becomes the scene's current one, which leaves the second free for the
    // automatic driver.
    auto* first = vehicle("First", {-10, 0.8f, 0});
    auto* v = vehicle("Bot", {10, 0.8f, 0},
                      [](RodoVehicleController& c) { c._AISettings._enableTheUseOfAI = true; });
    frames(0.1f);
    ASSERT_EQ(scene->vehicles.size(), 2u);
    EXPECT_EQ(scene->currentVehicleController(), first);
    EXPECT_EQ(v->_vehicleState, State::isAI);
    EXPECT_TRUE(v->_AISettings._AIisInControl);
    EXPECT_FLOAT_EQ(v->_AISettings.vehicleMaxSteerAngle, 25);
    // Outside the input range, to show that the vehicle limits the driver's value to 1.
    v->_AISettings._AIVerticalInput = 3;
    frames(0.05f);
    EXPECT_FLOAT_EQ(v->verticalInput, 1);
    // Switching the driver off must hand the vehicle back, leaving it with no driver at all.
    v->_AISettings.AIIsActive = false;
    frames(0.05f);
    EXPECT_EQ(v->_vehicleState, State::isNull);
    EXPECT_FALSE(v->_AISettings._AIisInControl);
    // The current vehicle driven by the player is never taken.
    first->_AISettings._enableTheUseOfAI = true;
    first->EnterInVehicle(true);
    frames(0.05f);
    EXPECT_EQ(first->_vehicleState, State::isPlayer);
    EXPECT_FALSE(first->_AISettings.AIIsActive);
}

TEST_F(VehicleFixture, FollowTargetExampleDrivesTowardsItsTarget) {
    ground();
    GameObject* target = rt.CreateGameObject("Target");
    // 30 m to the right and 120 m ahead, a bearing of about 14 degrees. The driver has to steer
    // and not just go straight.
    target->transform().setPosition({30, 0, 120});
    auto* v = vehicle("Bot", {0, 0.8f, 0},
                      [](RodoVehicleController& c) { c._AISettings._enableTheUseOfAI = true; });
    scene->currentVehicle = 5;  // no current vehicle: the bot is free to take
    auto* ai = v->gameObject()->AddComponent<game::RodoAIFollowTargetExample>();
    ai->_target = target;
    frames(0.2f);
    EXPECT_EQ(v->_vehicleState, State::isAI);
    EXPECT_GT(v->_AISettings._AIHorizontalInput, 0);  // the target is to the right
    frames(20);
    EXPECT_GT(v->KMh, 10);
    // More than 2 m sideways shows that it turned towards the target, and more than 20 m ahead
    // that it made way.
    EXPECT_GT(v->transform().position().x, 2);
    EXPECT_GT(v->transform().position().z, 20);
}

// ---- scene data ------------------------------------------------------------------------------------

TEST_F(VehicleFixture, SceneDataFillsTheRecordsAndGroundsMatchByMaterialAndTerrain) {
    const std::string path = std::string(RODOVIA_SOURCE_DIR) + "/tests/vehicle/scenes/VehicleGrounds.json";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    const Json file = Json::parse(in);
    const auto errors = rt.loadSceneFromJson(file, "VehicleGrounds", path);
    // The message is evaluated just on failure, so front() is not called on an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Gives the loaded vehicle a frame to start, which the checks of its fuel and terrain depend
    // on.
    rt.frame(0.02f);
    auto* v = rt.FindObjectOfType<RodoVehicleController>();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->_error);
    EXPECT_EQ(v->_vehicleTorque.numberOfGears, 5);
    EXPECT_EQ(v->_vehicleTorque.maxVelocityKMh, 120);
    EXPECT_FLOAT_EQ(v->_vehicleTorque.speedOfGear, 1.3f);  // left at its default
    EXPECT_FLOAT_EQ(v->currentFuelLiters, 60);
    EXPECT_EQ(v->_wheels.leftFrontWheel.wheelPosition, game::WheelClass::WheelPosition::Left);
    // Asserted first, because the next lines index into the list.
    ASSERT_EQ(v->_groundFriction.grounds.size(), 2u);
    ASSERT_NE(v->_groundFriction.grounds[0].physicMaterial, nullptr);
    EXPECT_EQ(v->_groundFriction.grounds[0].physicMaterial->gameObject()->name, "Mud");
    ASSERT_NE(v->activeTerrain_optional, nullptr);  // the scene's terrain, created after the vehicle
    // The wheel mesh follows its collider's pose every frame.
    Transform* mesh = v->_wheels.rightFrontWheel.wheelMesh;
    ASSERT_NE(mesh, nullptr);
    frames(0.5f);
    EXPECT_LT(Vector3::Distance(mesh->position(), v->_wheels.rightFrontWheel.wheelWorldPosition), 1e-4f);

    auto* rb = v->GetComponent<Rigidbody>();
    // Puts the vehicle at a given z, rolling at 3 m/s, and waits 0.3 s for the wheels to meet the
    // ground there. It moves less than a metre or so in that time, so it stays on the patch under
    // test. Returns the forward and sideways stiffness of the first wheel.
    const auto at = [&](float z) {
        v->transform().setPosition({0, 0.55f, z});
        rb->setVelocity({0, 0, 3});
        frames(0.3f);
        return std::pair{v->wheelColliderList[0]->forwardFriction.stiffness,
                         v->wheelColliderList[0]->sidewaysFriction.stiffness};
    };
    EXPECT_EQ(at(-30), std::pair(1.5f, 0.8f));  // asphalt: the standard stiffness
    EXPECT_EQ(at(25), std::pair(0.6f, 0.6f));   // the mud material
    EXPECT_EQ(at(150), std::pair(0.9f, 0.7f));  // terrain layer 1 dominates
    EXPECT_EQ(at(-30), std::pair(1.5f, 0.8f));  // and back
    // Fuel is saved every TempoParaSalvar (2) seconds.
    v->currentFuelLiters = 42;
    // Slightly more than one period of 2 s, so a save falls into it whatever the timer's state was
    // before.
    frames(2.1f);
    EXPECT_FLOAT_EQ(rt.prefs().getFloat("GroundsCarFuel"), 42);
}

// A wheel mesh whose wheel stood still is left alone; whatever moves the wheel, the body or the mesh
// itself, it is on the wheel's pose again after the next update. Between physics steps the wheels'
// poses hold still even on an awake body, so the direct updates see exactly that case.
TEST_F(VehicleFixture, WheelMeshesFollowTheirWheelsWhateverMoves) {
    ground();
    RodoVehicleController* v = vehicle("Car", {0, 0.8f, 0}, [&](RodoVehicleController& c) {
        // One steered front wheel and one rear wheel are enough to cover both kinds.
        for (game::WheelClass* w : {&c._wheels.rightFrontWheel, &c._wheels.leftRearWheel}) {
            // The mesh is a child of the wheel object, so moving the wheel or the body drags it
            // along and may take it off the pose that the collider reports.
            GameObject* mesh = rt.CreateGameObject("Mesh", &w->wheelCollider->transform());
            w->wheelMesh = &mesh->transform();
        }
    });
    frames(2.0f);  // settled, hand brake on
    const auto onItsWheel = [&](const game::WheelClass& w) {
        Vector3 p;
        Quaternion q;
        w.wheelCollider->GetWorldPose(p, q);
        // Compares against the collider's own pose. The absolute value is needed because q and -q
        // describe the same rotation, and the limit allows an angle of about 0.16 degrees.
        return Vector3::Distance(w.wheelMesh->position(), p) < 1e-4f &&
               std::fabs(Quaternion::Dot(w.wheelMesh->rotation(), q)) > 1 - 1e-6f;
    };
    // The cases run in order on the same vehicle and build on each other: each starts from the
    // state the previous one left. Moving or reordering one changes what the later ones test.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool frame;  // a whole frame, or only the meshes' update
    };
    game::WheelClass& rf = v->_wheels.rightFrontWheel;
    const Case cases[] = {
        {"standing", [] {}, false},
        {"mesh moved by someone else",
         [&] {
             rf.wheelMesh->setLocalPosition({0, 1, 0});
         },
         false},
        {"mesh turned by someone else",
         [&] {
             rf.wheelMesh->setLocalEulerAngles({0, 0, 90});
         },
         false},
        {"wheel object moved",
         [&] {
             rf.wheelCollider->transform().setLocalPosition({0.8f, 0.3f, 1.4f});
         },
         false},
        {"body object carried off",
         [&] {
             v->transform().setPosition({5, 0.7f, 3});
         },
         false},
        {"steered", [&] { rf.wheelCollider->steerAngle = 25; }, false},
        {"the body follows its object", [] {}, true},
        {"rolling again",
         [&] {
             v->handBrakeTrue = false;
             v->rodo_Rigidbody->setVelocity(v->transform().forward() * 3.0f);
         },
         true},
    };
    for (const Case& c : cases) {
        c.change();
        // Calling the mesh update directly keeps physics from stepping, so the change made by the
        // case is the one thing that differs since the last update.
        if (c.frame)
            rt.frame(kDt);
        else
            v->UpdateWheelMeshes();
        EXPECT_TRUE(onItsWheel(rf)) << c.what;
        // The rear wheel is checked in the cases that touch just the front one as well, so an
        // update for one wheel must not disturb the other.
        EXPECT_TRUE(onItsWheel(v->_wheels.leftRearWheel)) << c.what;
    }
}

TEST_F(VehicleFixture, BadSceneDataIsReportedWithTheField) {
    // The field name lacks its final s. An unknown key has to be reported as an error and not
    // silently ignored, or the tank would quietly keep its default size.
    const Json bad = Json::parse(R"({"objects": [ { "name": "Car", "components": [
        { "type": "RodoVehicleController", "_fuel": { "capacityInLiter": 300 } } ] } ] })");
    const auto errors = rt.loadSceneFromJson(bad, "Bad", "bad.json");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("capacityInLiter"), std::string::npos) << errors.front();
    // The message must also name the object, so that the mistake can be found in a large scene.
    EXPECT_NE(errors.front().find("Car"), std::string::npos) << errors.front();
}

TEST_F(VehicleFixture, OutOfRangeGearCountIsLimitedWithAWarning) {
    // Three bad settings at once: 20 gears are cut to 12, a save period of 0 becomes 5 s, and an
    // empty save name is kept but gets a warning.
    auto* v = vehicle("Car", {0, 0.8f, 0}, [](RodoVehicleController& c) {
        c._vehicleTorque.numberOfGears = 20;
        c.TempoParaSalvar = 0;
        c.NomeParaSalvar.clear();
    });
    frames(0.1f);
    EXPECT_EQ(v->_vehicleTorque.numberOfGears, 12);
    EXPECT_EQ(v->TempoParaSalvar, 5);
    EXPECT_TRUE(rt.log().contains("numberOfGears", Log::Level::Warning));
    EXPECT_TRUE(rt.log().contains("NomeParaSalvar", Log::Level::Warning));
    v->SaveFuel();  // no key: nothing is written, nothing breaks
    EXPECT_FALSE(rt.prefs().hasKey(""));
}

}  // namespace

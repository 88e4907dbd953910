// Vehicle cameras: set-up, the switch step, each kind's motion rule from fixed inputs, the chase and orbit
// obstacle probes, and the impact jolt.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "PresentationFixture.h"
#include "engine/audio/AudioDistortionFilter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/physics/Collision.h"

using namespace engine;
using game::CameraTypeClass;
using game::RodoVehicleController;
using Kind = CameraTypeClass::RotType;
using Detect = game::CameraSettingsClass::CollisionDetectionMode;

namespace {

// Each TEST_F gets a fresh object of this type, so vehicles do not carry over between tests.
// Engine statics such as the listener volume and the time scale do, and a test that changes them
// sets them back itself.
struct CameraFixture : ::testing::Test, presentation_test::Fixture {
    // The driver is aboard on return but no frame has run, so whatever the switch step sets is
    // still at its initial value; callers run a frame before they read it.
    RodoVehicleController* drive(const std::function<void(RodoVehicleController&)>& configure) {
        RodoVehicleController* v = vehicle(configure);
        v->EnterInVehicle(true);
        return v;
    }
    // There is no bounds or null check: i must name an existing entry whose camera is set. A
    // negative i would become a huge index through the cast.
    Transform& camOf(RodoVehicleController& v, int i) {
        return v._cameras.vehicleCameras[static_cast<size_t>(i)]._camera->transform();
    }
    // World position, so it moves with the vehicle; read it again after the vehicle has been
    // moved. It needs a target object, which set-up creates when the scene gives none.
    Vector3 targetOf(RodoVehicleController& v) {
        return v._cameras.cameraSettings.optionalTarget->transform().position();
    }
    // Switches to camera i as the scene controller's key does.
    void switchTo(RodoVehicleController& v, int i) {
        // These two calls change the index and the active camera. Look class and listener volume
        // are checked only after a further frame, so run one after switching.
        v.indexCamera = i;
        v.EnableCameras(i);
    }
};

// ---- vehicle cameras -------------------------------------------------------------------------------

TEST(VehicleCamerasClampAngle, WrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // One turn at most is taken off or added before clamping: -400 + 360 = -40 lies in range, and
    // 725 - 360 = 365 is kept when the range allows it. With a maximum of 80 the same 365 clamps
    // to 80; a second wrap would have given 5.
    const Case cases[] = {{-400, -180, 80, -40}, {725, -1000, 1000, 365}, {725, -180, 80, 80},
                          {30, -65, 65, 30},     {-90, -65, 65, -65},     {361, 0, 85, 1}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(game::VehicleCameras::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(CameraFixture, SetUpFillsEmptyEntriesCreatesTheTargetAndSetsNearPlanes) {
    // Uses vehicle() rather than drive(), because the last check needs a vehicle that nobody has
    // entered.
    RodoVehicleController* v = vehicle([&](RodoVehicleController& c) {
        addCamera(c, Kind::FirstPerson, {0.4f, 1.2f, 0.5f});
        c._cameras.vehicleCameras.push_back({});  // no camera object
        addCamera(c, Kind::Cab_StyleCamera, {0.4f, 1.2f, 0.5f});
        // back() is the entry just added, so this line must stay between the cab camera and the
        // next addCamera.
        c._cameras.vehicleCameras.back().internalCamera = true;
        addCamera(c, Kind::FollowPlayer, {0, 3, -8});
    });
    rt.flushStarts();
    EXPECT_TRUE(
        rt.log().contains("No camera was associated with variable '_cameras.cameras [1]', therefore an "
                          "orbital camera will be automatically created in its place.",
                          Log::Level::Error));
    const auto& list = v->_cameras.vehicleCameras;
    // An ASSERT, because the lines below index up to 3. Four entries also show that the created
    // orbital camera took the place of the empty one instead of being appended.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1]._camera->name, "OrbitalCamera1");
    EXPECT_EQ(list[1].rotationType, Kind::Orbital);
    GameObject* t = v->_cameras.cameraSettings.optionalTarget;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "targetCameras");
    // Two metres above the vehicle's origin; the expected distances in the later tests are
    // measured from this point.
    EXPECT_EQ(t->transform().localPosition(), (Vector3{0, 2, 0}));
    EXPECT_FLOAT_EQ(list[0]._camera->GetComponent<Camera>()->nearClipPlane, 0.03f);
    EXPECT_FLOAT_EQ(list[3]._camera->GetComponent<Camera>()->nearClipPlane, 0.5f);
    for (const auto& e : list) {
        EXPECT_EQ(e._camera->tag, "MainCamera");
        EXPECT_NE(e._camera->GetComponent<AudioListener>(), nullptr);
    }
    // Entry 2 is the one marked internalCamera above and gets the muffling filters; entry 0 is not
    // marked by this test and must stay without them.
    ASSERT_NE(list[2]._camera->GetComponent<AudioLowPassFilter>(), nullptr);
    EXPECT_FLOAT_EQ(list[2]._camera->GetComponent<AudioLowPassFilter>()->cutoffFrequency, 4000.0f);
    EXPECT_FLOAT_EQ(list[2]._camera->GetComponent<AudioDistortionFilter>()->distortionLevel, 0.1f);
    EXPECT_EQ(list[0]._camera->GetComponent<AudioLowPassFilter>(), nullptr);
    // The follow anchor stands where the camera stood; distance from T to it.
    auto& c = cams(*v);
    ASSERT_NE(c.startPositionCameras[3], nullptr);
    EXPECT_EQ(c.startPositionCameras[3]->name, "positionCameraFollow3");
    // The difference is (0, 1, -8), so the stored distance is √65, about 8.06.
    EXPECT_NEAR(c.distanceFollowCam[3], (Vector3{0, 3, -8} - Vector3{0, 2, 0}).magnitude(), 1e-3f);
    // Nobody drives: every camera is off.
    for (const auto& e : list) EXPECT_FALSE(e._camera->activeSelf());
}

TEST_F(CameraFixture, SwitchStepSetsTheLookClassVolumeAndDetachesTheChaseCamera) {
    RodoVehicleController* v = drive([&](RodoVehicleController& c) {
        addCamera(c, Kind::FollowPlayer, {0, 3, -8});
        addCamera(c, Kind::Orbital, {0, 4, -9});
        addCamera(c, Kind::Cab_StyleCamera, {0.4f, 1.2f, 0.5f});
        // A value other than full volume, so that the switch to camera 1 shows up in the listener.
        c._cameras.vehicleCameras[1].volume = 0.4f;
    });
    // Still -1 after entering: the class is worked out in a frame, not by EnterInVehicle.
    EXPECT_EQ(v->cameraTypeIndice, -1);
    rt.frame(kDt);
    EXPECT_EQ(v->cameraTypeIndice, 0);
    EXPECT_EQ(camOf(*v, 0).parent(), nullptr);  // the active chase camera trails from the world root
    switchTo(*v, 1);
    rt.frame(kDt);
    EXPECT_EQ(v->cameraTypeIndice, 1);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.4f);
    EXPECT_EQ(camOf(*v, 0).parent(), &v->transform());  // switched away: back on the vehicle
    EXPECT_FALSE(camOf(*v, 0).gameObject()->activeSelf());
    switchTo(*v, 2);
    rt.frame(kDt);
    EXPECT_EQ(v->cameraTypeIndice, 2);
    // The volume is static and would stay changed for the tests that run later in the same
    // process.
    AudioListener::volume = 1.0f;
}

// Each kind from fixed inputs over two seconds of a standing vehicle.
TEST_F(CameraFixture, EachKindFollowsItsMotionRule) {
    struct Case {
        const char* name;
        Kind kind;
        Vector3 local;
        float mouseX, mouseY, scroll;
        // The fixture is passed in because the lambdas in the table capture nothing and could not
        // reach its helpers otherwise.
        std::function<void(CameraFixture&, RodoVehicleController&, Transform&)> check;
    };
    const Case cases[] = {
        {"LookAtThePlayer",
         Kind::LookAtThePlayer,
         {3, 2, 6},
         0,
         0,
         0,
         [](CameraFixture& f, RodoVehicleController& v, Transform& cam) {
             // A dot product above 0.9999 allows the view to miss the target by about 0.8 degrees.
             EXPECT_GT(Vector3::Dot(cam.forward(), (f.targetOf(v) - cam.position()).normalized()), 0.9999f);
         }},
        {"Stop",
         Kind::Stop,
         {3, 2, 6},
         1,
         1,
         0,
         [](CameraFixture&, RodoVehicleController& v, Transform& cam) {
             // Both mouse axes are held at 1 in this case, so equal rotations show that this kind
             // ignores them.
             EXPECT_NEAR(Quaternion::Angle(cam.rotation(), v.transform().rotation()), 0.0f, 1e-3f);
         }},
        {"FirstPerson",
         Kind::FirstPerson,
         {0.4f, 1.2f, 0.5f},
         1,
         -1,
         0,
         [](CameraFixture& f, RodoVehicleController& v, Transform& cam) {
             auto& c = f.cams(v);
             EXPECT_FLOAT_EQ(c.rotationX, 65.0f);  // yaw limit
             // Two seconds of steady input end exactly on a round value, the pitch limit on this
             // side.
             EXPECT_FLOAT_EQ(c.rotationY, -20.0f);
             // The accumulated angle must be exact, while the camera's own angle may differ from
             // it by up to a degree.
             EXPECT_NEAR(cam.localEulerAngles().y, 65.0f, 1.0f);
             EXPECT_EQ(cam.localPosition(), (Vector3{0.4f, 1.2f, 0.5f}));
         }},
        {"Cab_StyleCamera looking left",
         Kind::Cab_StyleCamera,
         {0.4f, 1.2f, 0.5f},
         -1,
         0,
         0,
         [](CameraFixture& f, RodoVehicleController& v, Transform& cam) {
             EXPECT_FLOAT_EQ(f.cams(v).rotationXCab, -180.0f);
             // The expected x is 0.4 - 0.55 = -0.15, on the other side of the vehicle's centre
             // line from a full turn to the left.
             EXPECT_NEAR(cam.localPosition().x, 0.4f - 0.55f, 1e-3f);  // head out of the window
         }},
        {"Cab_StyleCamera straight ahead",
         Kind::Cab_StyleCamera,
         {0.4f, 1.2f, 0.5f},
         0,
         0,
         0,
         [](CameraFixture&, RodoVehicleController&, Transform& cam) {
             // The counterpart of the case above: without a turn of the head there is no sideways
             // shift.
             EXPECT_NEAR(cam.localPosition().x, 0.4f, 1e-5f);
         }},
        {"FollowPlayer",
         Kind::FollowPlayer,
         {0, 3, -8},
         0,
         0,
         0,
         [](CameraFixture& f, RodoVehicleController& v, Transform& cam) {
             // The vehicle stands still, so its anchor does too, and the smoothing has two seconds
             // to close the gap to a centimetre.
             EXPECT_LT(
                 Vector3::Distance(cam.position(), f.cams(v).startPositionCameras[0]->transform().position()),
                 0.01f);
             EXPECT_GT(Vector3::Dot(cam.forward(), (f.targetOf(v) - cam.position()).normalized()), 0.9999f);
         }},
        {"Orbital zooming out",
         Kind::Orbital,
         {0, 2, -9},
         0,
         0,
         -0.05f,
         [](CameraFixture& f, RodoVehicleController& v, Transform& cam) {
             // Scrolling back: 120 frames of 0.05 · 50 m, 300 m beyond the start distance of 9.
             EXPECT_NEAR(f.cams(v).distanceOrbitCamera[0], 309.0f, 0.5f);
             // The start distance of 9 is the gap between {0, 2, -9} and the target at {0, 2, 0}.
             // The stored distance is checked closely, the camera's real one only loosely.
             EXPECT_GT(Vector3::Distance(cam.position(), f.targetOf(v)), 100.0f);
         }},
        {"Orbital pitch limit",
         Kind::Orbital,
         {0, 2, -9},
         0,
         -5,
         0,
         [](CameraFixture& f, RodoVehicleController& v, Transform&) {
             // Negative mouseY raises yOrbit; held for 120 frames it must end on the limit, not
             // beyond it.
             EXPECT_FLOAT_EQ(f.cams(v).yOrbit[0], 85.0f);
         }},
        {"OrbitalThatFollows",
         Kind::OrbitalThatFollows,
         {0, 3, -8},
         0.5f,
         0,
         0,
         [](CameraFixture& f, RodoVehicleController& v, Transform&) {
             EXPECT_TRUE(f.cams(v).orbitalOn);
             // The orbit speed ramps from 1.5 by the frame time.
             EXPECT_NEAR(f.cams(v).speedLerpOrbitOBTS, 1.5f + 119.0f / 60.0f, 0.02f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RodoVehicleController* v = drive([&](RodoVehicleController& cfg) {
            // Automatic sway would shift the inside views by itself, and the checks compare their
            // local positions exactly or nearly so.
            cfg._cameras.cameraSettings.firstPersonCamera.enableAutomaticMovement = false;
            cfg._cameras.cameraSettings.Cab_StyleCamera.enableAutomaticMovement = false;
            addCamera(cfg, c.kind, c.local, std::string("Kind") + c.name);
        });
        // A kinematic body is not moved by gravity or contacts, so target and anchor stay put and
        // only the camera's own rule is measured.
        v->GetComponent<Rigidbody>()->isKinematic = true;
        for (int n = 0; n < 120; ++n) {
            v->mouseXInput = c.mouseX;
            v->mouseYInput = c.mouseY;
            v->mouseScrollWheelInput = c.scroll;
            rt.frame(kDt);
        }
        c.check(*this, *v, camOf(*v, 0));
        // All cases share one runtime, so this vehicle has to go before the next one is built.
        rt.Destroy(v->gameObject());
        rt.frame(kDt);
    }
}

TEST_F(CameraFixture, OrbitalThatFollowsFallsBackThreeSecondsAfterTheLastInput) {
    RodoVehicleController* v = drive([&](RodoVehicleController& c) {
        addCamera(c, Kind::OrbitalThatFollows, {0, 3, -8});
    });
    v->GetComponent<Rigidbody>()->isKinematic = true;
    v->mouseXInput = 1;
    frames(0.5f);
    auto& c = cams(*v);
    EXPECT_TRUE(c.orbitalOn);
    EXPECT_TRUE(c.orbitalOnTempFactor);
    // Half a second is 30 frames: one to start at 1.5 and 29 steps of a sixtieth, about 1.98.
    EXPECT_NEAR(c.speedLerpOrbitOBTS, 1.5f + 29.0f / 60.0f, 0.02f);
    v->mouseXInput = 0;
    // This wait and the next lie on either side of the three seconds: still orbiting after 2.9 s,
    // following again after 3.1 s.
    frames(2.9f);
    EXPECT_TRUE(c.orbitalOn);
    frames(0.2f);
    EXPECT_FALSE(c.orbitalOn);
    EXPECT_FALSE(c.orbitalOnTempFactor);
    EXPECT_FLOAT_EQ(c.speedLerpOrbitOBTS, 0.0f);
    frames(0.5f);  // following again, its speed ramping up from 0.5
    // The fallback came up to 0.1 s before this last wait, so the ramp's exact age is not fixed
    // and the check takes a range.
    EXPECT_GT(c.speedLerpFollowOBTS, 1.4f);
    EXPECT_LT(c.speedLerpFollowOBTS, 2.4f);
}

TEST_F(CameraFixture, InsideViewSwayTakesAnyLimitTheSceneGives) {
    // INT_MIN has no positive counterpart in int, and at INT_MAX adding one overflows, so sway
    // arithmetic done in int would break at both ends; -3 is a plain negative limit.
    for (int limit : {INT_MIN, -3, INT_MAX}) {
        SCOPED_TRACE(limit);
        RodoVehicleController* v = drive([&](RodoVehicleController& c) {
            auto& s = c._cameras.cameraSettings.firstPersonCamera;
            s.enableAutomaticMovement = true;
            s.maxHorizontalDisplacement = limit;
            s.maxVerticalDisplacement = limit;
            addCamera(c, Kind::FirstPerson, {0.4f, 1.2f, 0.5f});
        });
        frames(0.5f);
        auto& c = cams(*v);
        EXPECT_TRUE(std::isfinite(c.XIncrementFrstPerson));
        // The limit becomes a float before its sign is dropped, since taking the absolute value of
        // INT_MIN as an int overflows. For -3 the sway may reach 3 either way.
        EXPECT_LE(std::fabs(c.yIncrementFrstPerson), std::fabs(static_cast<float>(limit)));
        rt.Destroy(v->gameObject());
        rt.frame(kDt);
    }
}

TEST_F(CameraFixture, TouchSchemeInvertsTheOrbitWhenAsked) {
    float yawKeyboard = 0, yawTouch = 0;
    for (bool touch : {false, true}) {
        RodoVehicleController* v = drive([&](RodoVehicleController& c) {
            addCamera(c, Kind::Orbital, {0, 2, -9});
        });
        v->GetComponent<Rigidbody>()->isKinematic = true;
        scene->keyboard = !touch;
        // One frame without input settles the start angle, so the difference taken below holds
        // exactly one frame of mouse movement.
        rt.frame(kDt);
        const float before = cams(*v).xOrbit[0];
        v->mouseXInput = 1;
        rt.frame(kDt);
        (touch ? yawTouch : yawKeyboard) = cams(*v).xOrbit[0] - before;
        rt.Destroy(v->gameObject());
        rt.frame(kDt);
    }
    // Full input turns the orbit by 1.6 in one frame. Touch gives the same amount with the
    // opposite sign, though this test sets no inversion option itself.
    EXPECT_FLOAT_EQ(yawKeyboard, 1.6f);
    EXPECT_FLOAT_EQ(yawTouch, -1.6f);
}

TEST_F(CameraFixture, FixedCameraTrailsWithFrozenAxesAndLimits) {
    RodoVehicleController* v = drive([&](RodoVehicleController& c) {
        addCamera(c, Kind::FixedCamera, {5, 4, -5});
        c._cameras.cameraSettings.fixedCamera.limits.useLimits = true;
        c._cameras.cameraSettings.fixedCamera.limits.maxPosX = 20;
    });
    v->GetComponent<Rigidbody>()->isKinematic = true;
    rt.frame(kDt);
    Transform& cam = camOf(*v, 0);
    // Taken after the first frame, once the camera has its place; the y and z checks are relative
    // to it.
    const Vector3 start = cam.position();
    // The camera's offset of 5 would put it at x = 55, far past the limit of 20, while z has no
    // limit set here and follows the full 30 m.
    v->transform().setPosition({50, 10, 30});
    frames(5);
    EXPECT_NEAR(cam.position().x, 20.0f, 0.05f);         // limited
    EXPECT_NEAR(cam.position().y, start.y, 1e-4f);       // y frozen by default
    EXPECT_NEAR(cam.position().z, start.z + 30, 0.05f);  // trails
    EXPECT_NEAR(Quaternion::Angle(cam.rotation(), Quaternion::identity()), 0.0f, 1e-3f);
}

TEST_F(CameraFixture, CamerasFreezeAtTinyTimeScalesAndKeepRealTimeSpeedInSlowMotion) {
    RodoVehicleController* v = drive([&](RodoVehicleController& c) {
        addCamera(c, Kind::Orbital, {0, 2, -9});
    });
    v->GetComponent<Rigidbody>()->isKinematic = true;
    rt.frame(kDt);
    Time::setTimeScale(0.02f);
    v->mouseXInput = 1;
    // Read once and used for both checks below: after the frozen frame and the slow one the total
    // is a single step of 1.6, so no input was saved up while frozen.
    const float before = cams(*v).xOrbit[0];
    rt.frame(kDt);
    EXPECT_FLOAT_EQ(cams(*v).xOrbit[0], before);
    Time::setTimeScale(0.5f);
    rt.frame(kDt);
    // The same 1.6 a frame gives at normal speed; scaled by game time it would be 0.8.
    EXPECT_FLOAT_EQ(cams(*v).xOrbit[0], before + 1.6f);
    // The time scale is global and would slow down later tests.
    Time::setTimeScale(1.0f);
}

// ---- chase and orbit cameras ------------------------------------------------------------------------

TEST_F(CameraFixture, FollowProbeStopsAtWallsButNotAtTriggers) {
    RodoVehicleController* v = drive([&](RodoVehicleController& c) {
        addCamera(c, Kind::FollowPlayer, {0, 2, -10});
    });
    v->GetComponent<Rigidbody>()->isKinematic = true;
    rt.frame(kDt);
    const Vector3 T = targetOf(*v);
    const Vector3 anchor = cams(*v).startPositionCameras[0]->transform().position();
    // With nothing in between, the probe returns the anchor itself.
    EXPECT_LT(Vector3::Distance(cams(*v).FollowProbe(0, T), anchor), 1e-4f);
    GameObject* trigger = wall("Trigger", {0, 2.8f, -4}, {6, 6, 0.5f}, true);
    rt.frame(kDt);
    EXPECT_LT(Vector3::Distance(cams(*v).FollowProbe(0, T), anchor), 1e-4f);
    wall("Wall", {0, 2.8f, -6}, {6, 6, 0.5f});
    rt.frame(kDt);
    // The wall is centred at -6 and 0.5 deep, so its near face is at -5.75. The trigger is still
    // there, closer in; had it counted, z would be -3.75.
    EXPECT_NEAR(cams(*v).FollowProbe(0, T).z, -5.75f, 0.02f);  // the wall's near face
    // The mode is read at each probe, so it can be changed here without setting the vehicle up
    // again.
    v->_cameras.cameraSettings.collilsionDetection = Detect::Linecast;
    EXPECT_NEAR(cams(*v).FollowProbe(0, T).z, -5.75f, 0.02f);
    v->_cameras.cameraSettings.collilsionDetection = Detect::NotDetect;
    EXPECT_LT(Vector3::Distance(cams(*v).FollowProbe(0, T), anchor), 1e-4f);
    (void)trigger;
    // Driven for a while, the chase camera ends at the wall.
    v->_cameras.cameraSettings.collilsionDetection = Detect::RayCastAll;
    // Detection has to be on again before this run, or the camera would go through the wall to its
    // anchor.
    frames(2);
    EXPECT_NEAR(camOf(*v, 0).position().z, -5.75f, 0.05f);
}

TEST_F(CameraFixture, OrbitProbeKeepsTheCameraInFrontOfWalls) {
    struct Case {
        Detect mode;
        float wallBehind, expected;
    };
    // A wall at 3 m shortens the orbit to 3, but one at 1 m brings it only to 2.5. The other two
    // modes leave the start distance of 5 untouched.
    const Case cases[] = {{Detect::RayCastAll, 1, 2.5f},
                          {Detect::RayCastAll, 3, 3},
                          {Detect::Linecast, 1, 5},
                          {Detect::NotDetect, 1, 5}};
    for (const Case& c : cases) {
        // Packs mode and wall distance into one number: the hundreds give the mode, the rest the
        // metres.
        SCOPED_TRACE(static_cast<int>(c.mode) * 100 + c.wallBehind);
        RodoVehicleController* v = drive([&](RodoVehicleController& cfg) {
            addCamera(cfg, Kind::Orbital, {0, 2, -5});
            cfg._cameras.cameraSettings.collilsionDetection = c.mode;
        });
        v->GetComponent<Rigidbody>()->isKinematic = true;
        const float T = 2.8f;  // body at 0.8, target 2 above
        // Half the thickness is added to the distance, so the near face lies exactly wallBehind
        // metres from the target: for 3 the centre is at -3.05 and the face at -3.
        GameObject* w = wall("Wall", {0, T, -c.wallBehind - 0.05f}, {20, 20, 0.1f});
        frames(3);
        EXPECT_NEAR(cams(*v).distanceOrbitCamera[0], c.expected, 0.02f);
        EXPECT_NEAR(Vector3::Distance(camOf(*v, 0).position(), targetOf(*v)), c.expected, 0.05f);
        // The wall goes as well as the vehicle, or it would shorten the orbit in the next case.
        rt.Destroy(w);
        rt.Destroy(v->gameObject());
        rt.frame(kDt);
    }
}

TEST_F(CameraFixture, LinecastModePutsTheWholeVehicleOnTheIgnoredLayer) {
    RodoVehicleController* v = vehicle([&](RodoVehicleController& c) {
        addCamera(c, Kind::Orbital, {0, 2, -5});
        c._cameras.cameraSettings.collilsionDetection = Detect::Linecast;
    });
    rt.flushStarts();
    // The line starts at a target on the vehicle, whose own parts could block it. Root, wheel and
    // camera are checked because the layer has to reach the children too.
    EXPECT_EQ(v->gameObject()->layer(), 2);
    EXPECT_EQ(v->_wheels.leftRearWheel.wheelCollider->gameObject()->layer(), 2);
    EXPECT_EQ(camOf(*v, 0).gameObject()->layer(), 2);
}

// ---- vehicle cameras — the impact jolt
// ----------------------------------------------------------------

TEST_F(CameraFixture, ImpactJoltReturnsInsideViewsAndLeavesChaseViewsToTheirSmoothing) {
    RodoVehicleController* v = drive([&](RodoVehicleController& c) {
        addCamera(c, Kind::FirstPerson, {0.4f, 1.2f, 0.5f});
        addCamera(c, Kind::Stop, {3, 3, -6});
        // With a tremor of 1 the largest offset equals the factor of the view's kind.
        c._cameras.cameraSettings.impactTremor = 1.0f;
    });
    v->GetComponent<Rigidbody>()->isKinematic = true;
    rt.frame(kDt);
    auto& c = cams(*v);
    Collision weak;
    weak.relativeVelocity = {0, 0, 4};
    // The contact is there so that only the speed can be the reason for refusal.
    weak.contacts.push_back({});
    c.onCollisionEnter(weak);
    EXPECT_EQ(c.shakeCount, 0);  // 5 m/s or less is no impact
    Collision hard = weak;
    hard.relativeVelocity = {0, 0, 12};
    // The reverse case: 12 m/s is fast enough, so only the missing contact can stop the jolt.
    hard.contacts.clear();
    c.onCollisionEnter(hard);
    EXPECT_EQ(c.shakeCount, 0);  // no contact points
    hard.contacts.push_back({});
    c.onCollisionEnter(hard);
    EXPECT_EQ(c.shakeCount, 1);
    // No frame has run since the collision, so the offset is applied within the call itself.
    const Vector3 moved = camOf(*v, 0).localPosition();
    EXPECT_GT(Vector3::Distance(moved, {0.4f, 1.2f, 0.5f}), 0.0f);
    EXPECT_LE(std::fabs(moved.x - 0.4f), 0.1f + 1e-5f);  // 0.1 · tremor for an inside view
    frames(0.12f);
    // Exact equality: the inside view is put back to its stored place, not eased towards it.
    EXPECT_EQ(camOf(*v, 0).localPosition(), (Vector3{0.4f, 1.2f, 0.5f}));

    // A Stop camera (0.5 · tremor, returned) and a chase camera (full tremor, left to the smoothing).
    switchTo(*v, 1);
    rt.frame(kDt);
    // Called directly, past the speed and contact checks, which raises the count to 2.
    c.ImpactShake();
    frames(0.12f);
    EXPECT_EQ(camOf(*v, 1).localPosition(), (Vector3{3, 3, -6}));
    v->_cameras.cameraSettings.impactTremor = 0;
    c.ImpactShake();
    EXPECT_EQ(c.shakeCount, 2);  // no tremor, no jolt
}

TEST_F(CameraFixture, ChaseViewShakeLeavesTheOffset) {
    RodoVehicleController* v = drive([&](RodoVehicleController& c) {
        addCamera(c, Kind::FollowPlayer, {0, 3, -8});
        c._cameras.cameraSettings.impactTremor = 1.0f;
    });
    v->GetComponent<Rigidbody>()->isKinematic = true;
    // Gives the camera time to reach its anchor, so that the distance measured next comes from the
    // shake.
    frames(1);
    // Outside the driver, shake a still chase camera by hand: its offset stays until the smoothing pulls it.
    cams(*v).ShakeCameras(1.0f, false);
    const Vector3 after = camOf(*v, 0).position();
    EXPECT_GT(Vector3::Distance(after, cams(*v).startPositionCameras[0]->transform().position()), 1e-3f);
    frames(2);
    // Nothing returns the camera at once; two seconds of following bring it back to within a
    // centimetre of the anchor.
    EXPECT_LT(
        Vector3::Distance(camOf(*v, 0).position(), cams(*v).startPositionCameras[0]->transform().position()),
        0.01f);
}

}  // namespace

/*
 * Checks how raw key, mouse and touch events turn into the state that game code reads through
 * Input's static functions. The fixture tests share one rhythm: queue events on the input system,
 * run a frame, then read. Queued events show in the readers after the next frame(), so the order
 * of queueing, stepping and reading is what is being tested. Axis overrides are the exception, as
 * handing one back shows at once. Two plain tests at the end need no fixture: one covers key
 * names, the other reading with no input system installed.
 */
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "engine/core/Address.h"

using namespace engine;
using input_test::InputFixture;
using input_test::Recorder;

namespace {

TEST_F(InputFixture, WentDownHoldsForEveryPhysicsStepOfItsFrameAndOnlyThatFrame) {
    load(R"({"objects":[{"name":"R","components":[{"type":"Recorder"}]}]})");
    auto* r = get<Recorder>("R");
    in->queueKey(KeyCode::T, true);
    frame(0.1f);  // five physics steps of 0.02 s
    // The Recorder samples GetKeyDown(T) once per physics step, and 0.1 / 0.02 gives five samples.
    // A down state used up by the first step would read true once and then false four times.
    EXPECT_EQ(r->downInSteps, std::vector<bool>(5, true));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::T));
    EXPECT_TRUE(Input::GetKey(KeyCode::T));
    // Cleared so that the next five samples stand alone. The key is still held in that frame,
    // which separates GetKey from GetKeyDown.
    r->downInSteps.clear();
    frame(0.1f);
    EXPECT_EQ(r->downInSteps, std::vector<bool>(5, false));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::T));
    EXPECT_TRUE(Input::GetKey(KeyCode::T));
    in->queueKey(KeyCode::T, false);
    frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::T));
    EXPECT_FALSE(Input::GetKey(KeyCode::T));
    frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::T));
}

TEST_F(InputFixture, KeyPressedAndReleasedBeforeOneFrameGoesDownThenUpNextFrame) {
    in->queueKey(KeyCode::Space, true);
    // Applied in the same frame, the two events would cancel out and a quick tap would be lost.
    // The release waits one frame instead, so the game sees Space go down first and up afterwards.
    in->queueKey(KeyCode::Space, false);
    in->queueKey(KeyCode::E, true);  // another key is not held back
    frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
}

// One row of the ramp table. Rows run in order on the same fixture, so the axis value and the held
// keys carry over from row to row, and changing one row shifts the expected values after it.
struct AxisStep {
    std::vector<KeyCode> press;    // queued down before the frames
    std::vector<KeyCode> release;  // queued up before the frames
    int frames;
    float expected;  // GetAxis("Horizontal") after them
};

TEST_F(InputFixture, HorizontalAxisRampsAtSensitivityFallsAtGravityAndSnapsOnReversing) {
    const float dt = 1.0f / 60;
    // At 3 per second a frame moves the axis by 0.05. Twelve frames give 0.6, twelve more would
    // give 1.2 but stop at 1, and twelve after the release fall to 0.4. Reversing drops 0.4 to 0
    // and then steps to -0.05, and five more frames reach -0.3. With both sides held, six frames
    // bring it back to 0.
    const AxisStep steps[] = {
        {{KeyCode::RightArrow}, {}, 12, 0.6f},     // 3 per second towards the pressed side
        {{}, {}, 12, 1.0f},                        // and no further than 1
        {{}, {KeyCode::RightArrow}, 12, 0.4f},     // gravity 3 back towards 0
        {{KeyCode::A}, {}, 1, -0.05f},             // reversing jumps to 0 first (WASD too)
        {{}, {}, 5, -0.3f},                        //
        {{KeyCode::D}, {}, 6, 0.0f},               // both sides held: back towards 0
        {{}, {KeyCode::A, KeyCode::D}, 30, 0.0f},  // released: stays at 0
    };
    int n = 0;
    for (const AxisStep& s : steps) {
        // Queued before the frames, so the first frame of the row already moves the axis with the
        // new keys.
        for (KeyCode k : s.press) in->queueKey(k, true);
        for (KeyCode k : s.release) in->queueKey(k, false);
        for (int i = 0; i < s.frames; ++i) frame(dt);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), s.expected, 1e-4) << "step " << n;
        ++n;
    }
}

TEST_F(InputFixture, AxesUseUnscaledTimeRawReadsTheKeysAndTheDeadZoneHidesTinyValues) {
    Time::setTimeScale(0);  // paused: menus still ramp
    in->queueKey(KeyCode::W, true);
    frame(0.0002f);  // 3 × 0.0002 = 0.0006, under the 0.001 dead zone
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    frame(0.1f);
    // The first frame's 0.0006 was hidden by the reader but not thrown away: 0.0006 + 3 × 0.1 =
    // 0.3006.
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3006f, 1e-4);
    in->queueKey(KeyCode::DownArrow, true);
    // Press and release belong to different keys, so both land in the same frame and the raw axis
    // flips straight from 1 to -1.
    in->queueKey(KeyCode::W, false);
    frame(0.1f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
    // The scale is set through a static call, so it is put back to keep the pause from reaching
    // later tests.
    Time::setTimeScale(1);
}

TEST_F(InputFixture, AxisOverrideHoldsTheValueUntilHandedBackAndRebindingTakesEffect) {
    EXPECT_TRUE(in->setAxisOverride("Vertical", 1.0f));
    frame();
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // nullopt hands the axis back to the keys. None is held, so it reads 0 straight away, without
    // a frame in between.
    EXPECT_TRUE(in->setAxisOverride("Vertical", std::nullopt));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(in->setAxisOverride("Nope", 1.0f));

    // Players rebind through the settings record (here as the runner's --set writes it).
    Address a;
    std::string error;
    // axes[0] is the Horizontal axis, as the reading below shows: with L bound, 0.1 s at 3 per
    // second gives 0.3.
    ASSERT_TRUE(Address::parse("static:InputSettings.axes[0].positiveButton", a, error)) << error;
    LoadContext ctx;
    ASSERT_TRUE(a.write(*rt, nullptr, "L", ctx)) << (ctx.errors.empty() ? "" : ctx.errors[0]);
    in->queueKey(KeyCode::L, true);
    frame(0.1f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-4);

    EXPECT_EQ(Input::GetAxis("Nope"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Nope"), 0.0f);
    EXPECT_EQ(rt->log().count(Log::Level::Error), 1);  // said once, not every frame
}

TEST_F(InputFixture, MouseAxesAreThisFramesMotionAndButtonsLatchLikeKeys) {
    // This first move and its frame only set a starting point, so that the next move has a known
    // delta of (10, -5).
    in->queueMouseMove({100, 100});
    frame();
    in->queueMouseMove({110, 95});
    in->queueMouseButton(1, true);
    in->queueScroll({0, 2});
    frame();
    // Pixels count a tenth each: 10 gives 1.0 and -5 gives -0.5. The wheel uses the same factor,
    // so 2 gives 0.2.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 1.0f, 1e-5);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -0.5f, 1e-5);
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-5);
    EXPECT_EQ(Input::mousePosition(), Vector3(110, 95, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    in->queueMouseMotion({-4, 0});  // a captured mouse moves the axes, not the pointer
    frame();
    EXPECT_NEAR(Input::GetAxis("Mouse X"), -0.4f, 1e-5);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), Vector3(110, 95, 0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(9));
}

TEST_F(InputFixture, TouchesCarryIdsPhasesAndDeltasAndATapInOneFrameStillBeginsAndEnds) {
    in->queueTouch(3, TouchPhase::Began, {10, 10});
    in->queueTouch(5, TouchPhase::Began, {50, 50});
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // Finger 3 goes from (10, 10) to (14, 13), a delta of (4, 3). Finger 5 sends nothing and so
    // turns from Began to Stationary.
    in->queueTouch(3, TouchPhase::Moved, {14, 13});
    frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(4, 3));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    in->queueTouch(5, TouchPhase::Ended, {50, 50});
    frame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    // An ended touch stays readable for the one frame that reports Ended, and the next frame drops
    // it.
    frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(4).phase, TouchPhase::Ended);  // out of range: logged, no crash
    EXPECT_TRUE(rt->log().contains("GetTouch(4)", Log::Level::Error));

    in->queueTouch(7, TouchPhase::Began, {1, 1});
    // Finger 3 is still down at index 0, so the new finger sits at index 1. Its end is held back a
    // frame, like a key's release, so that Began can be seen.
    in->queueTouch(7, TouchPhase::Ended, {1, 1});
    frame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    frame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

TEST(KeyCodeNames, NamesParseWithoutRegardToCaseAndDisplayAsTheirCodeName) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    // Covers case, optional spaces and short forms such as "up", "1" and "[4]", beside the plain
    // code names.
    const Case cases[] = {
        {"T", KeyCode::T},
        {"t", KeyCode::T},
        {"LeftShift", KeyCode::LeftShift},
        {"leftshift", KeyCode::LeftShift},
        {"left shift", KeyCode::LeftShift},
        {"LeftControl", KeyCode::LeftControl},
        {"SPACE", KeyCode::Space},
        {"up", KeyCode::UpArrow},
        {"1", KeyCode::Alpha1},
        {"mouse 0", KeyCode::Mouse0},
        {"[4]", KeyCode::Keypad4},
        {"F12", KeyCode::F12},
    };
    for (const Case& c : cases) {
        KeyCode k = KeyCode::None;
        EXPECT_TRUE(keyCodeFromName(c.name, k)) << c.name;
        EXPECT_EQ(k, c.key) << c.name;
    }
    KeyCode k;
    EXPECT_FALSE(keyCodeFromName("Banana", k));
    EXPECT_FALSE(keyCodeFromName("", k));
    EXPECT_EQ(keyCodeName(KeyCode::T), "T");
    EXPECT_EQ(keyCodeName(KeyCode::LeftShift), "LeftShift");
    EXPECT_EQ(keyCodeName(static_cast<KeyCode>(9999)), "None");
    // This also means that no two values below kKeyCodeCount may share a display name, since one
    // of them would read back as the other.
    for (int i = 0; i < kKeyCodeCount; ++i) {  // every display name reads back as its key
        ASSERT_TRUE(keyCodeFromName(keyCodeName(static_cast<KeyCode>(i)), k));
        EXPECT_EQ(static_cast<int>(k), i);
    }
}

TEST_F(InputFixture, KeysByNameReadTheSameStateAndAnUnknownNameIsAnError) {
    in->queueKey(KeyCode::E, true);
    frame();
    EXPECT_TRUE(Input::GetKeyDown("e"));
    EXPECT_TRUE(Input::GetKey("E"));
    EXPECT_FALSE(Input::GetKey("banana"));
    EXPECT_TRUE(rt->log().contains("banana", Log::Level::Error));
}

TEST(InputWithoutSystem, ReadersAnswerNothingWhenNoInputSystemIsInstalled) {
    // installInput is deliberately not called, so the static readers have no system to ask and
    // must answer false, 0 and no touches.
    Runtime rt(Runtime::Options{});
    EXPECT_FALSE(Input::GetKey(KeyCode::T));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace

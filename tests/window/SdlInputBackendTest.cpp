// SDL events into the input model, without a window: key positions, mouse buttons and their screen
// position on a high-density screen, fingers, controller sticks, text, and what a recording writes down.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/window/InputRecorder.h"
#include "engine/window/SdlInputBackend.h"

using namespace engine;

namespace {

// Fixture that feeds hand-built SDL events to the backend and reads the outcome from the static
// Input queries and from the recorder. The runtime is declared first because the input model is
// installed into it and the backend holds a reference to that model; members are destroyed in
// reverse order, so the backend goes before the runtime.
struct Backend : ::testing::Test {
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>(Runtime::Options{});
    Input* in = nullptr;
    std::unique_ptr<SdlInputBackend> backend;
    InputRecorder recorder;

    Backend() {
        rt->log().echo = false;
        in = &installInput(*rt, 1280, 720);
        backend = std::make_unique<SdlInputBackend>(*in);
        // A 640×360-point window drawn at 1280×720 pixels (a density of 2).
        backend->setWindowGeometry(640, 360, 1280, 720);
        backend->setRecorder(&recorder);
        // Same size as the 1280×720 that recordings are written in, so recorded pointer positions
        // equal window pixels without scaling.
        recorder.setScreens(1280, 720);
    }
    // Tests call this between handing over events and querying Input, since presses, releases and
    // touches are read per frame.
    void frame() { rt->frame(1.0f / 60); }
    // The zeroed event leaves the repeat flag at 0, so this is always a fresh press or release.
    void key(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        EXPECT_TRUE(backend->handle(e));
    }
    // x and y are in window points, as SDL reports them, not in pixels.
    void mouse(int button, bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = static_cast<Uint8>(button);
        e.button.x = x;
        e.button.y = y;
        backend->handle(e);
    }
    // x and y are fractions of the window from 0 to 1, with y growing downwards.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        backend->handle(e);
    }
};

TEST_F(Backend, KeysArePhysicalPositionsInTheKeyTable) {
    struct Case {
        SDL_Scancode sc;
        KeyCode key;
    } cases[] = {{SDL_SCANCODE_W, KeyCode::W},           {SDL_SCANCODE_Z, KeyCode::Z},
                 {SDL_SCANCODE_1, KeyCode::Alpha1},      {SDL_SCANCODE_9, KeyCode::Alpha9},
                 {SDL_SCANCODE_0, KeyCode::Alpha0},      {SDL_SCANCODE_KP_7, KeyCode::Keypad7},
                 {SDL_SCANCODE_F12, KeyCode::F12},       {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
                 {SDL_SCANCODE_UP, KeyCode::UpArrow},    {SDL_SCANCODE_SPACE, KeyCode::Space},
                 {SDL_SCANCODE_RETURN, KeyCode::Return}, {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote}};
    for (const Case& c : cases)
        EXPECT_EQ(SdlInputBackend::keyCodeFor(c.sc), c.key) << SDL_GetScancodeName(c.sc);
    // A scancode without an entry in the table gives None.
    EXPECT_EQ(SdlInputBackend::keyCodeFor(SDL_SCANCODE_APPLICATION), KeyCode::None);

    key(SDL_SCANCODE_W, true);
    // Built by hand because key() cannot set the repeat flag.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.keysym.scancode = SDL_SCANCODE_W;
    repeat.key.repeat = 1;
    backend->handle(repeat);
    frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    key(SDL_SCANCODE_W, false);
    frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    // Repeats are not new presses.
    Json events = recorder.toJson()["events"];
    // Three key events went in, but only the press and the release are recorded.
    ASSERT_EQ(events.size(), 2u) << events.dump();
    EXPECT_EQ(events[0]["key"], "W");
    EXPECT_EQ(events[0]["down"], true);
    EXPECT_EQ(events[1]["down"], false);
}

TEST_F(Backend, MouseButtonsLandAtPixelsFromTheBottomLeft) {
    recorder.beginFrame(0.5);
    mouse(SDL_BUTTON_LEFT, true, 100, 50);  // points: (200, 100) pixels from the top-left
    mouse(SDL_BUTTON_RIGHT, true, 100, 50);
    frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 200);
    // 50 points down are 100 pixels at density 2, and 720 - 100 = 620 from the bottom.
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 620);

    Json events = recorder.toJson()["events"];
    // Two presses give three entries: the left button writes a key and a pointer, the right one
    // only a key.
    ASSERT_EQ(events.size(), 3u) << events.dump();
    EXPECT_EQ(events[0]["key"], "Mouse0");
    EXPECT_EQ(events[1]["pointer"], 0) << "the left button replays as finger 0";
    EXPECT_EQ(events[1]["phase"], "down");
    EXPECT_EQ(events[1]["x"], 200.0);
    EXPECT_EQ(events[1]["y"], 620.0);
    EXPECT_EQ(events[2]["key"], "Mouse1");
    // The single beginFrame(0.5) sets the recorder's clock, so both presses carry that time.
    EXPECT_EQ(events[2]["t"], 0.5);
}

TEST_F(Backend, FingersGetTheLowestFreeIdAfterTheMouse) {
    finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
    finger(SDL_FINGERDOWN, 88, 0.5f, 0.5f);
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, SdlInputBackend::kFirstFingerId);
    EXPECT_EQ(Input::GetTouch(1).fingerId, SdlInputBackend::kFirstFingerId + 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 320);
    // y is flipped to count from the bottom: (1 - 0.25) × 720 = 540.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 540);
    finger(SDL_FINGERUP, 77, 0.25f, 0.25f);
    // This frame delivers the release before the next finger goes down, so the id is free by then.
    frame();
    finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f);
    finger(SDL_FINGERUP, 12345, 0.1f, 0.1f);  // a finger never seen going down is ignored
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // Index 0 is now the finger still held, which keeps its higher id, so touch order is not id
    // order.
    EXPECT_EQ(Input::GetTouch(1).fingerId, SdlInputBackend::kFirstFingerId) << "the freed id is reused";
}

TEST_F(Backend, ControllerSticksAndTextReachTheModel) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = 32767;
    backend->handle(e);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The text field is a fixed-size array, so the copy is bounded and terminated.
    SDL_strlcpy(t.text.text, "João", sizeof(t.text.text));
    backend->handle(t);
    frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_EQ(Input::inputString(), "João");
    EXPECT_EQ(recorder.toJson()["events"].back()["text"], "João");
    e.caxis.value = -32768;  // the far end of a stick reads -1, not past it
    backend->handle(e);
    frame();
    // The negative range is one step longer: -32768 / 32767 is about -1.00003, which this
    // comparison would reject.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
}

}  // namespace

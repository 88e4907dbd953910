// A windowed run on the offscreen driver, driven by SDL events pushed into its queue and recorded with
// --record, then replayed by the headless runner: the watched values of the last frame must match.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "RunnerSupport.h"
#include "app/Windowed.h"
#include "engine/core/Address.h"
#include "engine/core/Json.h"
#include "engine/gl/GlContext.h"
#include "support/KeepGlDriverLoaded.h"

namespace {

using nlohmann::json;

// SDL counts window points from the top-left; the scenes below are laid out for 1280×720.
void mouseButton(int x, int y, bool down) {
    // The zeroed event leaves the fields not set below, such as the window id, at 0. SDL_PushEvent
    // copies the event into the queue, so the local may go out of scope right after.
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}
void mouseMove(int x, int y) {
    // Carries the absolute position alone; the relative motion fields stay 0.
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}
void key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // The key is given by scancode, its physical position; the keycode in keysym.sym stays 0.
    e.key.keysym.scancode = sc;
    SDL_PushEvent(&e);
}
void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array, so the copy is bounded and terminated; a longer
    // string would be cut. "João" takes five bytes in UTF-8.
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    SDL_PushEvent(&e);
}

// One scripted run, used for both halves of the test: the live window gets the events, and the
// replay gets the same scene, content, frame count and watch list.
struct Drive {
    std::string name;
    std::string content;  // empty: the game's own
    std::string scene;
    long frames;
    // Frames count from 0, and an entry at or past the frame count would never be pushed. A frame
    // has one entry, so a second with the same key in the list would be dropped.
    std::map<long, std::function<void()>> events;  // pushed before the frame of that index
    std::vector<std::string> watch;
};

std::vector<Drive> drives() {
    std::string inputDir = std::string(RODOVIA_SOURCE_DIR) + "/tests/input";
    Drive screen{"screen", inputDir, "InputScreen", 40, {}, {}};
    screen.watch = {"Canvas/Default/Painel:GameObject.activeSelf",
                    "Canvas/Default/Painel/Nome:InputField.text", "Canvas/Default/Painel/Som:Toggle.isOn",
                    "Canvas/Default/Painel/Volume:Slider.value"};
    // Press and release sit in different frames, so the game steps at least once with the button
    // held. The slider drag likewise spreads its moves from x 470 through 560 to 701 over separate
    // frames.
    screen.events = {
        {2, [] { mouseButton(640, 160, true); }},  // "Abrir painel"
        {3, [] { mouseButton(640, 160, false); }},
        {5, [] { mouseButton(640, 280, true); }},  // the name field
        {6, [] { mouseButton(640, 280, false); }},
        {8, [] { text("João"); }},
        {10, [] { mouseButton(640, 360, true); }},  // the sound toggle
        {11, [] { mouseButton(640, 360, false); }},
        {13, [] { mouseButton(470, 440, true); }},  // the volume slider, dragged
        {14, [] { mouseMove(560, 440); }},
        {15, [] { mouseMove(701, 441); }},
        {16, [] { mouseButton(701, 441, false); }},
        {18, [] { key(SDL_SCANCODE_RETURN, true); }},
        {19, [] { key(SDL_SCANCODE_RETURN, false); }},
    };
    Drive truck{"truck", "", "TestTrack", 150, {}, {}};
    truck.watch = {"Truck:Transform.position", "Truck:RodoVehicleController.KMh"};
    // At 30 frames a second W is held from frame 5 to 110, 3.5 s, and D for 1 s within that. Space
    // is never released and holds through the last 38 frames.
    truck.events = {
        {5, [] { key(SDL_SCANCODE_W, true); }},       {70, [] { key(SDL_SCANCODE_D, true); }},
        {100, [] { key(SDL_SCANCODE_D, false); }},    {110, [] { key(SDL_SCANCODE_W, false); }},
        {112, [] { key(SDL_SCANCODE_SPACE, true); }},
    };
    return {screen, truck};
}

class WindowRecordReplay : public ::testing::TestWithParam<Drive> {};

TEST_P(WindowRecordReplay, TheHeadlessReplayEndsWhereTheLiveRunEnded) {
    const Drive& d = GetParam();
    auto dir = e2e::tempDir("window_" + d.name);
    app::WindowedOptions o;
    o.scene = d.scene;
    o.contentDir = d.content;
    o.recordPath = (dir / "drive.json").string();
    o.prefsDir = (dir / "prefs").string();
    // Must equal the --seed given to the replay below.
    o.seed = 7;
    o.visible = false;
    o.frames = d.frames;
    o.fixedFrameTime = 1.0 / 30.0;  // the drive must not depend on how fast this machine draws

    json live = json::object();
    {
        // The block destroys the windowed game before the runner is started on its recording.
        app::WindowedGame game;
        std::ostringstream out, err;
        int code = game.open(o, out, err);
        // A scene with a component type this build does not know skips the test; another non-zero
        // code fails at the assertion below.
        if (code == 2 && err.str().find("unknown component type") != std::string::npos)
            GTEST_SKIP() << "this build lacks the components of " << d.scene << ":\n" << err.str();
        ASSERT_EQ(code, 0) << err.str();
        // Drops what opening the window left in the queue, so the run starts from the scripted
        // events. It has to come before the first push.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (long f = 0; f < d.frames; ++f) {
            // Pushed ahead of step(), so the events are already queued when that frame runs.
            if (auto it = d.events.find(f); it != d.events.end()) it->second();
            ASSERT_TRUE(game.step()) << "frame " << f;
        }
        EXPECT_FALSE(game.step()) << "the frame limit ends the run";
        // Read while the runtime is still up, before finish(). The address string is the key,
        // matching the keys of the telemetry's "values" object.
        for (const std::string& w : d.watch) {
            engine::Address a;
            std::string why;
            ASSERT_TRUE(engine::Address::parse(w, a, why)) << why;
            engine::Json v;
            ASSERT_TRUE(a.read(game.runtime(), v, why)) << w << ": " << why;
            live[w] = v;
        }
        ASSERT_EQ(game.finish(out, err), 0) << err.str();
        EXPECT_NE(out.str().find("--frames " + std::to_string(d.frames)), std::string::npos) << out.str();
    }

    std::string watch;
    for (const std::string& w : d.watch) watch += (watch.empty() ? "" : ",") + w;
    // Without a content directory the option is left out, and the runner uses its default.
    // "--telemetry -" sends the samples to standard output, where they mix with the runner's other
    // lines.
    auto r = e2e::run("--headless" + (d.content.empty() ? std::string() : " --content " + d.content) +
                      " --scene " + d.scene + " --seed 7 --frames " + std::to_string(d.frames) + " --input " +
                      o.recordPath + " --watch " + watch + " --telemetry -");
    ASSERT_EQ(r.code, 0) << r.out;
    std::istringstream lines(r.out);
    std::string line, last;
    // Telemetry lines are JSON objects, so the opening brace tells them from the log; the last one
    // kept is the final frame.
    while (std::getline(lines, line))
        if (line.starts_with("{")) last = line;
    ASSERT_FALSE(last.empty()) << r.out;
    json replayed = json::parse(last);
    EXPECT_EQ(replayed["frame"], d.frames);
    // An exact comparison with no tolerance: a position or speed that differs in its last digit
    // fails.
    EXPECT_EQ(replayed["values"], live) << "recording:\n" << e2e::readFile(o.recordPath);
    if (d.name == "screen") {
        // The drive did what it set out to do, so the match above means something.
        EXPECT_EQ(live["Canvas/Default/Painel/Nome:InputField.text"], "João");
        EXPECT_EQ(live["Canvas/Default/Painel/Som:Toggle.isOn"], false);
        EXPECT_NE(live["Canvas/Default/Painel/Volume:Slider.value"], 5.0);
    } else {
        // It drove off, turned right, and the hand brake stopped it again.
        EXPECT_GT(live["Truck:Transform.position"][2].get<double>(), 5.0) << live.dump();
        EXPECT_GT(live["Truck:Transform.position"][0].get<double>(), 1.0) << live.dump();
    }
    std::filesystem::remove_all(dir);
}

// The drive's name becomes the test's suffix, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Drives, WindowRecordReplay, ::testing::ValuesIn(drives()),
                         [](const auto& p) { return p.param.name; });

}  // namespace

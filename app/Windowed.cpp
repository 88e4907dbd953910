/*
 * Plays the game in a window in real time and can record the session as an input script for the
 * headless runner. runWindowed parses the options, calls open() once, then step() until it returns
 * false, and finish() last. The drawer and the input backend are built on the runtime, so open()
 * creates them after it and the destructor lets them go before it. A recorder, when there is one,
 * is given each frame's length and the screen size directly and is attached to the backend for
 * input.
 */
#include "Windowed.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "CommandLine.h"
#include "GameSetup.h"
#include "Runner.h"
#include "engine/input/Input.h"
#include "engine/render/RenderGlobals.h"
#include "engine/store/PrefStore.h"

namespace app {

// No option is required: one that is not given keeps the value o came in with.
bool parseWindowedArgs(const std::vector<std::string>& args, WindowedOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) { return nextValue(args, i, out, error); };
        std::string v;
        double n = 0;
        if (a == "--scene") {
            if (!value(o.scene)) return false;
            if (o.scene.empty()) return error = "--scene needs a scene name", false;
        } else if (a == "--record") {
            if (!value(o.recordPath)) return false;
            if (o.recordPath.empty()) return error = "--record needs a file name", false;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--size") {
            if (!value(v) || !parseSize(v, 320, 240, o.width, o.height))
                return error = "--size needs WIDTHxHEIGHT (at least 320x240)", false;
        } else if (a == "--seed") {
            if (!value(v) || !parseWhole(v, n))
                return error = "--seed needs a whole number from 0 to 2^53", false;
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--prefs") {
            if (!value(o.prefsDir)) return false;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return false;
        } else if (a == "--frames") {
            if (!value(v) || !parseWhole(v, n) || n < 1)
                return error = "--frames needs a whole number from 1 to 2^53", false;
            o.frames = static_cast<long>(n);
        } else {
            error = "unknown argument \"" + a + "\"";
            return false;
        }
    }
    return true;
}

WindowedGame::WindowedGame() = default;

WindowedGame::~WindowedGame() {
    // The scene renderer's GPU objects belong to the window's context: it must be current, and alive, while
    // the runtime lets go of them.
    if (window_) window_->context().makeCurrent();
    // The drawer and the backend were built on the runtime and its input system, so they go first.
    // window_ is not reset here and therefore outlives all three.
    drawer_.reset();
    backend_.reset();
    runtime_.reset();
}

// Returns an exit code: 0 when ready to play, 1 without a window, 2 when the scene has errors. A
// missing input module or preference store is only reported.
int WindowedGame::open(const WindowedOptions& options, std::ostream& out, std::ostream& err) {
    options_ = options;
    std::string error;
    engine::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.visible = options.visible;
    // The window comes first because its real pixel size, which may differ from the size asked
    // for, is what the game and the drawer are set up with.
    window_ = engine::GameWindow::create(wo, error);
    if (!window_) {
        err << "rodovia: cannot open the game window: " << error << "\n";
        return 1;
    }
    if (!window_->fontWarning().empty()) err << "rodovia: " << window_->fontWarning() << "\n";

    engine::Runtime::Options ro;
    ro.contentDir = options.contentDir.empty() ? defaultContentDir() : options.contentDir;
    ro.seed = options.seed;
    runtime_ = std::make_unique<engine::Runtime>(ro);
    runtime_->log().echo = true;
    int pw = window_->pixelWidth(), ph = window_->pixelHeight();
    setUpGame(*runtime_, pw, ph, /*windowed=*/true);
    // The player's machine decides where the quality starts (a scene's settings may still choose).
    engine::RenderGlobals::quality().setQualityLevel(engine::QualitySettings::levelForThisMachine());
    engine::SceneDrawer::install(*runtime_, pw, ph);
    drawer_ = std::make_unique<engine::SceneDrawer>(*runtime_);
    // Added last, so its hooks bracket everyone else's.
    runtime_->addSystem(std::make_unique<engine::FrameTimingProbe>(timings_));

    engine::Input* input = runtime_->system<engine::Input>();
    if (input) {
        backend_ = std::make_unique<engine::SdlInputBackend>(*input);
        backend_->openControllers();
    } else {
        err << "rodovia: this build has no input module; the window only shows the scene\n";
    }
    if (!options.recordPath.empty()) {
        // Without an input module the recorder still receives frame times from step(), but no
        // backend is attached to it.
        recorder_ = std::make_unique<engine::InputRecorder>();
        if (backend_) backend_->setRecorder(recorder_.get());
    }
    // Runs after the backend and the recorder are made, so that both learn the starting size.
    applyGeometry();

    std::string prefsDir = options.prefsDir.empty() ? engine::userDataDirectory() : options.prefsDir;
    // Playing on matters more than saving: without its store the session runs, and says it will not be kept.
    if (std::string problem; !usePrefStoreIn(*runtime_, prefsDir, problem))
        err << "rodovia: " << problem << "; nothing will be saved this session\n";

    std::string scene = options.scene;
    std::error_code ec;
    std::filesystem::path file = std::filesystem::path(ro.contentDir) / "scenes" / (scene + ".json");
    // A scene without a file is replaced by Sandbox, and options_.scene changes with it so that
    // the replay command printed by finish() names the scene really played. Sandbox itself is not
    // tested: if it is missing, loading it reports the errors.
    if (!std::filesystem::exists(file, ec) && scene != "Sandbox") {
        out << "rodovia: there is no scene \"" << scene << "\" (" << file.string() << "); opening Sandbox\n";
        scene = "Sandbox";
        options_.scene = scene;
    }
    std::vector<std::string> loadErrors = runtime_->loadSceneNow(scene);
    if (!loadErrors.empty()) {
        err << "rodovia: scene \"" << scene << "\" has errors:\n";
        for (auto& e : loadErrors) err << "  " << e << "\n";
        return 2;
    }
    return 0;
}

// Gives the current size to everything that keeps one, at opening and after each resize. Points
// and pixels differ on high-density displays, so the backend gets both.
void WindowedGame::applyGeometry() {
    int pw = window_->pixelWidth(), ph = window_->pixelHeight();
    if (backend_) backend_->setWindowGeometry(window_->pointWidth(), window_->pointHeight(), pw, ph);
    if (engine::Input* input = runtime_->system<engine::Input>()) input->setScreenSize(pw, ph);
    engine::SceneDrawer::install(*runtime_, pw, ph);
    if (recorder_) recorder_->setScreens(pw, ph);
}

// Plays one frame; false ends the loop. A closed window ends it before the frame runs, while a
// quit asked for by the game takes effect after that frame has been drawn and counted.
bool WindowedGame::step() {
    if (!runtime_ || !window_) return false;
    if (options_.frames >= 0 && frames_ >= options_.frames) return false;
    auto start = engine::FrameTimings::Clock::now();
    // The first frame has no earlier one to measure from, so it takes 1/60 of a second.
    double dt = 1.0 / 60.0;
    if (started_) dt = std::chrono::duration<double>(start - last_).count();
    // A long stall counts as kMaxFrameTime at most, so the game falls behind the clock instead of
    // leaping ahead. A fixed frame time is set afterwards and is not clamped.
    dt = std::clamp(dt, kMinFrameTime, kMaxFrameTime);
    if (options_.fixedFrameTime > 0) dt = options_.fixedFrameTime;
    started_ = true;
    last_ = start;

    // Begun before events are pumped, so that this frame's input belongs to it. When the window is
    // closed the frame is discarded, since the runtime never runs it and a replay must not either.
    if (recorder_) recorder_->beginFrame(dt);
    engine::WindowEvents events = window_->pumpEvents(backend_.get());
    if (events.quit) {
        if (recorder_) recorder_->discardFrame();
        return false;
    }
    if (events.resized) applyGeometry();

    // The same float the headless runner passes for the same recorded time.
    runtime_->frame(static_cast<float>(dt));
    timings_.record(engine::FramePhase::Frame, 0);

    auto t = engine::FrameTimings::Clock::now();
    int pw = window_->pixelWidth(), ph = window_->pixelHeight();
    window_->context().makeCurrent();
    drawer_->draw(pw, ph);
    timings_.record(engine::FramePhase::Render, engine::FrameTimings::millisecondsSince(t));
    t = engine::FrameTimings::Clock::now();
    window_->drawInterface(runtime_->system<engine::Input>(), &timings_);
    timings_.record(engine::FramePhase::Interface, engine::FrameTimings::millisecondsSince(t));
    window_->swap();
    // Counted from start, so it includes event handling and any wait inside swap.
    timings_.record(engine::FramePhase::Frame, engine::FrameTimings::millisecondsSince(start));
    timings_.endFrame();
    ++frames_;
    return !runtime_->quitRequested();
}

// Does nothing unless recording. The printed command repeats scene, seed and frame count, because
// a replay needs the same ones; --content appears only if it was given.
int WindowedGame::finish(std::ostream& out, std::ostream& err) {
    if (!recorder_) return 0;
    std::string error;
    if (!recorder_->write(options_.recordPath, error)) {
        err << "rodovia: " << error << "\n";
        return 1;
    }
    out << "rodovia: recorded " << recorder_->frames() << " frames into " << options_.recordPath
        << "; replay with: rodovia --headless"
        << (options_.contentDir.empty() ? std::string() : " --content " + options_.contentDir) << " --scene "
        << options_.scene << " --seed " << options_.seed << " --frames " << recorder_->frames() << " --input "
        << options_.recordPath << "\n";
    return 0;
}

int runWindowed(const std::vector<std::string>& args) {
    WindowedOptions options;
    std::string error;
    if (!parseWindowedArgs(args, options, error)) {
        std::cerr
            << "rodovia: " << error << "\n"
            << "usage: rodovia [--scene NAME] [--record OUT.json] [--fullscreen] [--size WxH] [--seed N]\n"
               "               [--prefs DIR] [--content DIR] [--frames N]\n";
        return 2;
    }
    WindowedGame game;
    // When opening fails, finish() is not reached and no recording is written.
    if (int code = game.open(options, std::cout, std::cerr); code != 0) return code;
    while (game.step()) {
    }
    return game.finish(std::cout, std::cerr);
}

}  // namespace app

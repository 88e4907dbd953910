// The game in a window: opens it, sets the game up exactly as the headless runner does, and runs the loop —
// SDL events into the input model, one frame of the measured time, the scene, the interface, the F3
// frame-time overlay — until the player closes the window. With --record the drive is written as an input
// script the headless runner replays frame for frame.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/window/FrameTimings.h"
#include "engine/window/GameWindow.h"
#include "engine/window/InputRecorder.h"
#include "engine/window/SceneDrawer.h"
#include "engine/window/SdlInputBackend.h"

namespace app {

struct WindowedOptions {
    std::string scene = "Menu";
    std::string recordPath;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    unsigned long long seed = 0;
    std::string prefsDir;  // empty: the player's own store
    std::string contentDir;
    long frames = -1;  // quit after this many frames (-1: when the player quits)
    bool visible = true;
    double fixedFrameTime = 0;  // > 0: every frame advances the game by this much (tests), else measured
};

// Parses the window's arguments (everything after the program name). False with a message on error.
bool parseWindowedArgs(const std::vector<std::string>& args, WindowedOptions& out, std::string& error);

class WindowedGame {
  public:
    // Frame times are measured, then held inside these bounds: a stall (a dragged window, a debugger) must
    // not make the game jump, and the script format needs times above zero.
    static constexpr double kMinFrameTime = 1e-4;
    static constexpr double kMaxFrameTime = 0.25;

    WindowedGame();
    ~WindowedGame();

    // Opens the window and loads the scene. Returns 0, or the exit code with the reason written to `err`.
    int open(const WindowedOptions& options, std::ostream& out, std::ostream& err);
    // One pass of the loop; false once the player (or the game) quit, or the frame limit is reached.
    bool step();
    // Writes the recording. Returns the exit code.
    int finish(std::ostream& out, std::ostream& err);

    engine::Runtime& runtime() { return *runtime_; }
    engine::GameWindow& window() { return *window_; }
    const engine::FrameTimings& timings() const { return timings_; }
    long framesRun() const { return frames_; }

  private:
    void applyGeometry();

    WindowedOptions options_;
    std::unique_ptr<engine::GameWindow> window_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::SdlInputBackend> backend_;
    std::unique_ptr<engine::SceneDrawer> drawer_;
    std::unique_ptr<engine::InputRecorder> recorder_;
    engine::FrameTimings timings_;
    engine::FrameTimings::Clock::time_point last_{};
    long frames_ = 0;
    bool started_ = false;
};

// Parses the arguments and plays until the window closes; returns the process exit code.
int runWindowed(const std::vector<std::string>& args);

}  // namespace app

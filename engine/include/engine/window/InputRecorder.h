// Records what the player did in a window as an input script the headless runner replays exactly: every
// frame's time goes into "frameTimes", and every input event fed to the model becomes a script event timed
// at the runner time of the frame it reached (the sum of frame times up to and including that frame, which
// is when the runner applies an event). Pointer positions are converted to the runner's screen pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputRecorder {
  public:
    // The model's screen and the runner's (its default 1280×720 unless told otherwise).
    void setScreens(int modelWidth, int modelHeight, int runnerWidth = 1280, int runnerHeight = 720);

    // Starts a frame of `dt` seconds; events recorded after it are timed at its end.
    void beginFrame(double dt);
    // Forgets the frame begun last and its events (a frame that never ran: the player quit first).
    void discardFrame();
    void key(KeyCode key, bool down);
    // A finger (or the mouse's left button as finger 0): "down", "move" or "up" at model pixels.
    void pointer(int id, const char* phase, float x, float y);
    void text(const std::string& utf8);

    int frames() const { return static_cast<int>(frameTimes_.size()); }
    double time() const { return time_; }
    // {"frameTimes":[...],"events":[...]}
    Json toJson() const;
    // Writes the script; false with the reason when the file cannot be written.
    bool write(const std::string& path, std::string& error) const;

  private:
    std::vector<double> frameTimes_;
    std::vector<Json> events_;
    double time_ = 0;
    double frameStart_ = 0;
    size_t frameFirstEvent_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace engine

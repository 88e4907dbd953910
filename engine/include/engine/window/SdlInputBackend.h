// Feeds SDL's events into the input model: keys by their physical position (scancodes) through the KeyCode
// table, the mouse (position, buttons, wheel, relative motion), touches as fingers, game controllers'
// sticks and triggers as joystick axes and their accelerometer as the device tilt, and typed text.
// SDL measures the window in points from the top-left; the model counts drawable pixels from the
// bottom-left, so positions are scaled by the pixel density and flipped. With a recorder attached every
// event the model takes is also written down as a script event.
#pragma once

#include <map>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Input;
class InputRecorder;

class SdlInputBackend {
  public:
    // Touch fingers get model ids from here up; id 0 is the mouse's left button in recordings.
    static constexpr int kFirstFingerId = 1;
    static constexpr int kMaxFingerId = 31;

    explicit SdlInputBackend(Input& input);
    ~SdlInputBackend();
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    // The window's size in points and its drawable size in pixels (they differ on high-density screens).
    void setWindowGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Feeds one event to the model; false when it is not an input event.
    bool handle(const SDL_Event& event);
    // Opens every game controller already plugged in (later ones open when SDL reports them).
    void openControllers();

    // A window point (SDL coordinates) as model pixels.
    Vector2 toScreen(float x, float y) const;
    static KeyCode keyCodeFor(int scancode);

  private:
    void mouseButton(int sdlButton, bool down, float x, float y);
    void finger(long long touchId, long long fingerId, int phase, float nx, float ny);
    void controllerAxis(int axis, int value);

    Input& input_;
    InputRecorder* recorder_ = nullptr;
    float pointsToPixelsX_ = 1, pointsToPixelsY_ = 1;
    int pixelWidth_ = 1280, pixelHeight_ = 720;
    bool leftHeld_ = false;
    std::map<std::pair<long long, long long>, int> fingers_;  // SDL (touch, finger) -> model finger id
    std::map<int, _SDL_GameController*> controllers_;         // by joystick instance id
};

}  // namespace engine

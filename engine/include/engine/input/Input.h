// The input system: keys, mouse, touches, device tilt and the named axes, latched once per frame.
//
// Backends (the window, the script runner, tests) queue raw events at any time; at the start of each frame
// (step 1 of the frame order) the queue is latched into held / went-down / went-up state that stays the same
// for the whole frame, all its physics steps included. A key pressed and released before one latch goes down
// in that frame and up in the next, so no press is ever lost; the same holds for mouse buttons and fingers.
// After latching, pointer events are dispatched to the interface widgets (EventSystem), and at the end of the
// frame the immediate-mode interface hooks run (Gui), so the window only draws what they recorded.
//
// Keyboard axes ease towards the pressed direction at `sensitivity` and back at `gravity` units per second in
// unscaled frame time: they keep working while the game is paused (time scale 0), as menus need, and advance
// once per frame, never per physics step.
//
// Game code reads it statically: Input::GetKey(KeyCode::T), Input::GetAxis("Horizontal"), ...
// Screen coordinates are pixels with the origin at the bottom-left corner, y up.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/InputSettings.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class EventSystem;
class GuiState;

// One pointer (the mouse's left button as id -1, or a finger) as the interface sees it this frame.
struct PointerSample {
    int id = -1;
    Vector2 position;
    Vector2 delta;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    bool held = false;      // down now (false in the frame it went up)
};

class Input : public System {
  public:
    static constexpr int kMouseButtons = 7;
    static constexpr int kMousePointerId = -1;

    explicit Input(Runtime& runtime);
    ~Input() override;

    // Adds the input system to `runtime` (once) and makes it the one the static readers use.
    static Input& install(Runtime& runtime);
    // The current runtime's input system, or null when none is installed.
    static Input* instance();

    // ---- reading (static, as game code expects it); false / 0 when no input system is installed
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By name ("e", "left shift"); an unknown name logs an error and reads as not pressed.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();
    // Smoothed keyboard axes; mouse axes are this frame's motion times the sensitivity. An unknown axis
    // logs an error once and reads 0.
    static float GetAxis(std::string_view name);
    // Keyboard axes without smoothing: -1, 0 or 1.
    static float GetAxisRaw(std::string_view name);
    // True while GetAxis(name) reads a controller stick (an analog control) rather than keys; false for
    // an axis held by setAxisOverride, which stands in for keys.
    static bool GetAxisIsAnalog(std::string_view name);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static int touchCount();
    // The i-th current touch; an out-of-range index logs an error and gives an ended touch.
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
    static Vector3 acceleration();
    // Text typed this frame.
    static std::string inputString();
    static int screenWidth();
    static int screenHeight();

    // ---- feeding (backends, the runner, tests); takes effect at the next frame start
    void queueKey(KeyCode key, bool down);
    void queueMouseMove(Vector2 screenPosition);
    // Relative motion (a captured mouse): moves the axes without moving the pointer.
    void queueMouseMotion(Vector2 delta);
    void queueMouseButton(int button, bool down);
    void queueScroll(Vector2 notches);
    void queueTouch(int fingerId, TouchPhase phase, Vector2 screenPosition);
    // Where the last queued event of a finger put it (for a release that gives no position).
    Vector2 lastQueuedTouchPosition(int fingerId) const;
    void queueText(const std::string& utf8);
    void setAcceleration(const Vector3& a) { acceleration_ = a; }
    void setJoystickAxis(int axis, float value);
    // Holds a named axis (GetAxis and GetAxisRaw) at a value; nullopt hands it back to the keys.
    // False when the table has no axis of that name.
    bool setAxisOverride(const std::string& name, std::optional<float> value);
    void setScreenSize(int width, int height);

    // ---- the touch-input layer's virtual keys and axes (fed by touch buttons)
    void pressVirtualKey(KeyCode key, bool down);
    // A touch button holding (down) or letting go of a value on a named axis.
    void holdVirtualAxis(const std::string& name, float value, bool down);
    bool virtualKey(KeyCode key) const;
    bool virtualKeyDown(KeyCode key) const;
    bool virtualKeyUp(KeyCode key) const;
    // The summed value of touch buttons held on this axis; nullopt when none is held.
    std::optional<float> virtualAxis(std::string_view name) const;

    // ---- instance access
    bool key(KeyCode k) const { return held_[index(k)]; }
    bool keyDown(KeyCode k) const { return down_[index(k)]; }
    bool keyUp(KeyCode k) const { return up_[index(k)]; }
    float axis(std::string_view name, bool raw) const;
    bool axisIsAnalog(std::string_view name) const;
    bool hasAxis(std::string_view name) const;
    const std::vector<PointerSample>& pointers() const { return pointers_; }
    Vector2 mouse() const { return mousePosition_; }
    const std::vector<Touch>& touchList() const { return touches_; }
    const std::string& typedText() const { return inputString_; }
    Runtime& runtime() const { return runtime_; }
    EventSystem& eventSystem() { return *eventSystem_; }
    GuiState& gui() { return *gui_; }

    InputSettings settings;

    void onFrameBegin() override;
    void onFrameEnd() override;
    void onSceneUnloaded() override;

  private:
    enum class Kind { Key, MouseMove, MouseMotion, MouseButton, Scroll, Touch, Text };
    struct RawEvent {
        Kind kind;
        int code = 0;  // key index, mouse button or finger id
        bool down = false;
        TouchPhase phase = TouchPhase::Began;
        Vector2 position;
        std::string text;
    };
    struct AxisState {
        float value = 0;
    };
    static size_t index(KeyCode k) {
        int i = static_cast<int>(k);
        return static_cast<size_t>(i >= 0 && i < kKeyCodeCount ? i : 0);
    }
    struct LatchPass;
    // Step 1 of the frame: the queued events become this frame's state, in the steps below.
    void latch();
    void clearFrameState();
    static int channelOf(const RawEvent& e);
    // Each returns false when the event must wait for the next frame.
    bool latchEvent(const RawEvent& e, LatchPass& pass);
    bool latchButton(const RawEvent& e, LatchPass& pass);
    bool latchTouch(const RawEvent& e, LatchPass& pass);
    void updateAxes(float dt);
    void buildPointers();
    float entryValue(size_t entry, bool raw) const;

    Runtime& runtime_;
    std::vector<RawEvent> queue_;
    std::vector<bool> held_, down_, up_;
    std::vector<bool> virtualHeld_, virtualDown_, virtualUp_;
    std::vector<int> virtualCount_;
    std::unordered_map<std::string, float> virtualAxes_;
    std::unordered_map<std::string, int> virtualAxisHolders_;
    std::vector<AxisState> axisState_;  // parallel to settings.axes
    std::unordered_map<std::string, float> overrides_;
    mutable std::vector<std::string> unknownAxesLogged_;
    std::unordered_map<int, float> joystick_;
    Vector2 mousePosition_;
    Vector2 mouseDelta_;
    Vector2 mouseMotion_;  // accumulated this frame (moves and relative motion)
    Vector2 scroll_;
    bool mouseSeen_ = false;
    std::vector<Touch> touches_;
    std::unordered_map<int, double> touchChangedAt_;
    std::unordered_map<int, Vector2> lastQueuedTouch_;
    Vector3 acceleration_{0, 0, -1};
    std::string inputString_;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    std::vector<PointerSample> pointers_;
    std::unique_ptr<EventSystem> eventSystem_;
    std::unique_ptr<GuiState> gui_;
};

}  // namespace engine

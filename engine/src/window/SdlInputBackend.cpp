/*
 * Translates SDL events into the engine's input model. handle sorts events by type, converts keys,
 * buttons and positions, and queues them on the Input; with a recorder attached, keys, text and
 * pointer actions are also written down for replay. Positions become pixels counted from the
 * bottom left, using the scale from setWindowGeometry, which therefore has to follow each change
 * of window size. Fingers and controllers are kept in maps from their first event until they are
 * lifted or removed.
 */
#include "engine/window/SdlInputBackend.h"

#include <SDL.h>

#include <algorithm>
#include <set>

#include "engine/input/Input.h"
#include "engine/window/InputRecorder.h"

namespace engine {

namespace {

struct ScancodeKey {
    SDL_Scancode scancode;
    KeyCode key;
};

// Holds the keys that keyCodeFor does not cover by a range. A key in neither place becomes
// KeyCode::None, and handle drops it.
const ScancodeKey kScancodes[] = {
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDL_SCANCODE_INSERT, KeyCode::Insert},
    {SDL_SCANCODE_HOME, KeyCode::Home},
    {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_PAGEUP, KeyCode::PageUp},
    {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
    {SDL_SCANCODE_0, KeyCode::Alpha0},
    {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
    {SDL_SCANCODE_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDL_SCANCODE_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDL_SCANCODE_KP_MINUS, KeyCode::KeypadMinus},
    {SDL_SCANCODE_KP_PLUS, KeyCode::KeypadPlus},
    {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
    {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
    {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
    {SDL_SCANCODE_RALT, KeyCode::RightAlt},
    {SDL_SCANCODE_COMMA, KeyCode::Comma},
    {SDL_SCANCODE_PERIOD, KeyCode::Period},
    {SDL_SCANCODE_MINUS, KeyCode::Minus},
    {SDL_SCANCODE_EQUALS, KeyCode::Equals},
    {SDL_SCANCODE_SLASH, KeyCode::Slash},
    {SDL_SCANCODE_BACKSLASH, KeyCode::Backslash},
    {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote},
    {SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
    {SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, KeyCode::RightBracket},
    {SDL_SCANCODE_CAPSLOCK, KeyCode::CapsLock},
    {SDL_SCANCODE_PAUSE, KeyCode::Pause},
};

// Works only where both enums run in the same order without gaps: SDL_SCANCODE_C is 2 after A, so
// it gives KeyCode::A + 2.
KeyCode offset(KeyCode first, int i) {
    return static_cast<KeyCode>(static_cast<int>(first) + i);
}

// SDL numbers mouse buttons 1 left, 2 middle, 3 right, 4 and 5 the side buttons; the model counts
// 0 left, 1 right, 2 middle, as game code expects.
int modelMouseButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Button 4 becomes 3 and 7 becomes 6; the -1 for others makes mouseButton ignore them.
            return sdlButton >= 4 && sdlButton <= 7 ? sdlButton - 1 : -1;
    }
}

}  // namespace

SdlInputBackend::SdlInputBackend(Input& input) : input_(input) {}

SdlInputBackend::~SdlInputBackend() {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
}

// Scancodes name a key's position, not its letter: on a French keyboard the key marked A sits
// where Q is on a US one and gives KeyCode::Q.
KeyCode SdlInputBackend::keyCodeFor(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return offset(KeyCode::A, scancode - SDL_SCANCODE_A);
    // SDL lists the digit row 1…9 then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return offset(KeyCode::Alpha1, scancode - SDL_SCANCODE_1);
    // The keypad also has its 0 after the 9, so that key is found in the table.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return offset(KeyCode::Keypad1, scancode - SDL_SCANCODE_KP_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return offset(KeyCode::F1, scancode - SDL_SCANCODE_F1);
    for (const ScancodeKey& k : kScancodes)
        if (k.scancode == scancode) return k.key;
    return KeyCode::None;
}

void SdlInputBackend::setWindowGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // At least one pixel, and a scale of 1 for a window without size, so a minimised window cannot
    // cause a division by zero.
    pixelWidth_ = std::max(1, pixelWidth);
    pixelHeight_ = std::max(1, pixelHeight);
    pointsToPixelsX_ =
        windowWidth > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth) : 1;
    pointsToPixelsY_ =
        windowHeight > 0 ? static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight) : 1;
}

Vector2 SdlInputBackend::toScreen(float x, float y) const {
    // SDL counts y down from the top, the model up from the bottom. With 1440 pixels and a scale
    // of 2, y = 100 becomes 1440 - 200 = 1240.
    return {x * pointsToPixelsX_, static_cast<float>(pixelHeight_) - y * pointsToPixelsY_};
}

void SdlInputBackend::openControllers() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        // The instance id stays with a controller while it is connected, unlike the index i, and
        // it is what the removal event carries.
        int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (controllers_.count(id)) {
            // SDL counts how often a controller is opened, so this close only takes back the extra
            // open and the stored handle stays valid.
            SDL_GameControllerClose(c);
            continue;
        }
#if SDL_VERSION_ATLEAST(2, 0, 14)
        // SDL leaves controller sensors off until asked, and without this no accelerometer events
        // would arrive.
        if (SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL))
            SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE);
#endif
        controllers_[id] = c;
    }
}

void SdlInputBackend::mouseButton(int sdlButton, bool down, float x, float y) {
    int button = modelMouseButton(sdlButton);
    if (button < 0 || button >= Input::kMouseButtons) return;
    Vector2 p = toScreen(x, y);
    // The move goes first so that the press or release takes effect at the event's own position,
    // not at the last one known.
    input_.queueMouseMove(p);
    input_.queueMouseButton(button, down);
    if (!recorder_) return;
    recorder_->key(offset(KeyCode::Mouse0, button), down);
    // The runner has no mouse pointer; the left button is replayed as finger 0 so widgets take the
    // same presses, drags and clicks.
    if (button == 0 && down != leftHeld_) {
        // Only a change of state is recorded, so the replayed finger gets its downs and ups in
        // turn.
        recorder_->pointer(0, down ? "down" : "up", p.x, p.y);
        leftHeld_ = down;
    }
}

void SdlInputBackend::finger(long long touchId, long long fingerId, int phase, float nx, float ny) {
    // SDL gives finger positions as fractions of the window from the top left, so they scale
    // straight to pixels: ny = 0.25 in a height of 1000 becomes 750.
    Vector2 p{nx * static_cast<float>(pixelWidth_), (1.0f - ny) * static_cast<float>(pixelHeight_)};
    auto key = std::make_pair(touchId, fingerId);
    auto it = fingers_.find(key);
    const char* recorded = nullptr;
    if (phase == SDL_FINGERDOWN) {
        if (it != fingers_.end()) return;
        // Takes the lowest free id, so numbers of lifted fingers are used again: with three
        // fingers down, lifting the second gives its id to the next one.
        std::set<int> used;
        for (auto& [k, id] : fingers_) used.insert(id);
        int id = kFirstFingerId;
        while (id <= kMaxFingerId && used.count(id)) ++id;
        if (id > kMaxFingerId) return;  // more fingers than the model follows
        fingers_[key] = id;
        input_.queueTouch(id, TouchPhase::Began, p);
        recorded = "down";
        if (recorder_) recorder_->pointer(id, recorded, p.x, p.y);
        return;
    }
    // A finger turned away for lack of an id has no entry, so its moves and its lifting are
    // ignored too.
    if (it == fingers_.end()) return;
    int id = it->second;
    if (phase == SDL_FINGERMOTION) {
        input_.queueTouch(id, TouchPhase::Moved, p);
        recorded = "move";
    } else {
        // handle sends only down, motion and up, so this is the up. The id was copied before the
        // entry is erased, as the recorder still needs it.
        input_.queueTouch(id, TouchPhase::Ended, p);
        fingers_.erase(it);
        recorded = "up";
    }
    if (recorder_) recorder_->pointer(id, recorded, p.x, p.y);
}

void SdlInputBackend::controllerAxis(int axis, int value) {
    // Axis numbers follow SDL's order: left stick x, y, right stick x, y, left and right trigger.
    float v = static_cast<float>(value) / 32767.0f;
    input_.setJoystickAxis(axis, std::clamp(v, -1.0f, 1.0f));
}

// The result is true for each event type dealt with here, even if the event itself was ignored,
// and false for types left to others.
bool SdlInputBackend::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return true;  // the model latches held keys itself
            KeyCode k = keyCodeFor(e.key.keysym.scancode);
            if (k == KeyCode::None) return true;
            bool down = e.type == SDL_KEYDOWN;
            input_.queueKey(k, down);
            if (recorder_) recorder_->key(k, down);
            return true;
        }
        case SDL_TEXTINPUT:
            input_.queueText(e.text.text);
            if (recorder_) recorder_->text(e.text.text);
            return true;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // the finger is fed as a touch
            Vector2 p = toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            if (SDL_GetRelativeMouseMode()) {
                // In relative mode the pointer is held and only its movement counts. A movement
                // needs the scale and the flipped sign but not the window height.
                input_.queueMouseMotion({static_cast<float>(e.motion.xrel) * pointsToPixelsX_,
                                         -static_cast<float>(e.motion.yrel) * pointsToPixelsY_});
                return true;
            }
            input_.queueMouseMove(p);
            // A replayed finger can move only while it is down, so moves without the left button
            // are not recorded.
            if (recorder_ && leftHeld_) recorder_->pointer(0, "move", p.x, p.y);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            mouseButton(e.button.button, e.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(e.button.x),
                        static_cast<float>(e.button.y));
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // With reversed scrolling SDL marks the values as flipped; multiplying by -1 gives the
            // wheel's real direction.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input_.queueScroll({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(static_cast<long long>(e.tfinger.touchId), static_cast<long long>(e.tfinger.fingerId),
                   static_cast<int>(e.type), e.tfinger.x, e.tfinger.y);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // All devices are scanned again, and those already open are skipped, so repeated
            // events do no harm.
            openControllers();
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            if (it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
                // A stick that was held when its controller went away must not stay held.
                for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) input_.setJoystickAxis(a, 0);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            controllerAxis(e.caxis.axis, e.caxis.value);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return true;
#if SDL_VERSION_ATLEAST(2, 0, 14)
        case SDL_CONTROLLERSENSORUPDATE:
            if (e.csensor.sensor == SDL_SENSOR_ACCEL) {
                // SDL gives m/s² with y up when the controller lies flat; the model wants g units with
                // -1 on z for a device lying face up, as phones report it.
                constexpr float g = SDL_STANDARD_GRAVITY;
                // At rest lying flat SDL reports about (0, 9.81, 0), which becomes (0, 0, -1).
                input_.setAcceleration(
                    {e.csensor.data[0] / g, e.csensor.data[2] / g, -e.csensor.data[1] / g});
            }
            return true;
#endif
        default:
            return false;
    }
}

}  // namespace engine

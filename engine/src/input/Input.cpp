/*
 * Turns queued device events into per-frame input state for the static readers and the event
 * system. The queue functions append to queue_; onFrameBegin latches what fits into this frame,
 * then smooths the axes, then builds pointers for the event system, and each step reads what the
 * one before it wrote. A change that would be hidden by another in the same frame stays queued for
 * the next. Virtual keys and axes are separate state, written directly and not through the queue.
 * The immediate-mode GUI runs at frame end on the same latched state.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "KeyLookup.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Gui.h"
#include "engine/input/InputField.h"

namespace engine {

namespace {

// Cache for instance(), used only while its runtime is still the current one.
Input* gCurrent = nullptr;

// Events of one channel (a key, the mouse, a finger) keep their order: once one of them waits for the next
// frame, every later one of that channel waits too.
constexpr int kMouseChannel = -1000000;
// Key channels are the positive key indices, so finger ids from 0 up land below both them and the
// mouse channel: finger 3 gives -2000003.
int touchChannel(int finger) {
    return -2000000 - finger;
}

}  // namespace

// Every per-key vector has kKeyCodeCount entries, so a key's index addresses the same slot in each
// of them.
Input::Input(Runtime& runtime)
    : runtime_(runtime),
      held_(kKeyCodeCount, false),
      down_(kKeyCodeCount, false),
      up_(kKeyCodeCount, false),
      virtualHeld_(kKeyCodeCount, false),
      virtualDown_(kKeyCodeCount, false),
      virtualUp_(kKeyCodeCount, false),
      virtualCount_(kKeyCodeCount, 0),
      eventSystem_(std::make_unique<EventSystem>(*this)),
      gui_(std::make_unique<GuiState>(*this)) {}

// Another Input may have become current since, so only a pointer to this one is cleared; left in
// place, instance() would read a destroyed object.
Input::~Input() {
    if (gCurrent == this) gCurrent = nullptr;
}

// Reuses the Input the runtime already has, so a repeated call keeps its state and queue.
Input& Input::install(Runtime& runtime) {
    Input* existing = runtime.system<Input>();
    if (!existing) existing = &runtime.addSystem(std::make_unique<Input>(runtime));
    gCurrent = existing;
    return *existing;
}

// Looks the system up again when the current runtime differs from the cached one. A runtime
// without an Input caches null, and the readers then return their neutral values.
Input* Input::instance() {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return nullptr;
    if (gCurrent && &gCurrent->runtime_ == rt) return gCurrent;
    gCurrent = rt->system<Input>();
    return gCurrent;
}

// ---- static readers

bool Input::GetKey(KeyCode key) {
    Input* in = instance();
    return in && in->key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    Input* in = instance();
    return in && in->keyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    Input* in = instance();
    return in && in->keyUp(key);
}

// Has external linkage because KeyLookup.h declares it for other callers. On failure k is left
// unset.
bool lookUpKeyName(std::string_view name, KeyCode& k) {
    if (keyCodeFromName(name, k)) return true;
    if (Runtime* rt = Runtime::currentOrNull())
        rt->log().error("Input Key named: " + std::string(name) + " is unknown");
    return false;
}

// The order around && matters: k has no value unless the lookup succeeded.
bool Input::GetKey(std::string_view name) {
    KeyCode k;
    return lookUpKeyName(name, k) && GetKey(k);
}
bool Input::GetKeyDown(std::string_view name) {
    KeyCode k;
    return lookUpKeyName(name, k) && GetKeyDown(k);
}
bool Input::GetKeyUp(std::string_view name) {
    KeyCode k;
    return lookUpKeyName(name, k) && GetKeyUp(k);
}
// The search starts at index 1 to skip KeyCode::None. Mouse buttons share held_ and count as keys
// here; virtual keys do not.
bool Input::anyKey() {
    Input* in = instance();
    return in && std::find(in->held_.begin() + 1, in->held_.end(), true) != in->held_.end();
}
bool Input::anyKeyDown() {
    Input* in = instance();
    return in && std::find(in->down_.begin() + 1, in->down_.end(), true) != in->down_.end();
}
float Input::GetAxis(std::string_view name) {
    Input* in = instance();
    return in ? in->axis(name, false) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    Input* in = instance();
    return in ? in->axis(name, true) : 0.0f;
}
bool Input::GetAxisIsAnalog(std::string_view name) {
    Input* in = instance();
    return in && in->axisIsAnalog(name);
}
namespace {
// Relies on the mouse codes being consecutive: button 2 gives Mouse0 + 2, which is Mouse2. The
// callers check the range first.
KeyCode mouseKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}
}  // namespace
bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kMouseButtons && GetKey(mouseKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kMouseButtons && GetKeyDown(mouseKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kMouseButtons && GetKeyUp(mouseKey(button));
}
Vector3 Input::mousePosition() {
    Input* in = instance();
    return in ? Vector3(in->mousePosition_.x, in->mousePosition_.y, 0) : Vector3();
}
Vector2 Input::mouseScrollDelta() {
    Input* in = instance();
    return in ? in->scroll_ : Vector2();
}
int Input::touchCount() {
    Input* in = instance();
    return in ? static_cast<int>(in->touches_.size()) : 0;
}
// A bad index is logged and answered with a touch in phase Ended, so a caller sees a finger that
// is finished and not one that has just begun.
Touch Input::GetTouch(int index) {
    Input* in = instance();
    if (!in || index < 0 || index >= static_cast<int>(in->touches_.size())) {
        if (Runtime* rt = Runtime::currentOrNull())
            rt->log().error("Input.GetTouch(" + std::to_string(index) + "): index out of bounds (" +
                            std::to_string(touchCount()) + " touches)");
        Touch t;
        t.phase = TouchPhase::Ended;
        return t;
    }
    return in->touches_[static_cast<size_t>(index)];
}
std::vector<Touch> Input::touches() {
    Input* in = instance();
    return in ? in->touches_ : std::vector<Touch>{};
}
Vector3 Input::acceleration() {
    Input* in = instance();
    return in ? in->acceleration_ : Vector3();
}
std::string Input::inputString() {
    Input* in = instance();
    return in ? in->inputString_ : std::string();
}
// Without an Input the screen counts as 1280 by 720, so layout still has a non-zero size to work
// with.
int Input::screenWidth() {
    Input* in = instance();
    return in ? in->screenWidth_ : 1280;
}
int Input::screenHeight() {
    Input* in = instance();
    return in ? in->screenHeight_ : 720;
}

// ---- feeding

void Input::queueKey(KeyCode key, bool down) {
    // None has index 0, and channel 0 marks events that need no ordering, so it must not enter the
    // queue.
    if (key == KeyCode::None) return;
    RawEvent e{Kind::Key};
    e.code = static_cast<int>(index(key));
    e.down = down;
    queue_.push_back(std::move(e));
}
void Input::queueMouseMove(Vector2 p) {
    RawEvent e{Kind::MouseMove};
    e.position = p;
    queue_.push_back(std::move(e));
}
void Input::queueMouseMotion(Vector2 d) {
    RawEvent e{Kind::MouseMotion};
    e.position = d;
    queue_.push_back(std::move(e));
}
// The code stored here is the button number, not a key index; latchButton adds Mouse0 when it
// applies the event.
void Input::queueMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtons) return;
    RawEvent e{Kind::MouseButton};
    e.code = button;
    e.down = down;
    queue_.push_back(std::move(e));
}
void Input::queueScroll(Vector2 notches) {
    RawEvent e{Kind::Scroll};
    e.position = notches;
    queue_.push_back(std::move(e));
}
void Input::queueTouch(int fingerId, TouchPhase phase, Vector2 p) {
    RawEvent e{Kind::Touch};
    e.code = fingerId;
    e.phase = phase;
    e.position = p;
    queue_.push_back(std::move(e));
    // Recorded at queue time, so lastQueuedTouchPosition can be ahead of the position in touches_
    // until the event is latched.
    lastQueuedTouch_[fingerId] = p;
}
Vector2 Input::lastQueuedTouchPosition(int fingerId) const {
    auto it = lastQueuedTouch_.find(fingerId);
    return it == lastQueuedTouch_.end() ? Vector2() : it->second;
}
void Input::queueText(const std::string& utf8) {
    RawEvent e{Kind::Text};
    e.text = utf8;
    queue_.push_back(std::move(e));
}
void Input::setJoystickAxis(int axis, float value) {
    // Clamping alone would let NaN through, so non-finite readings become 0 first: 1.7 is stored
    // as 1, NaN as 0.
    joystick_[axis] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}
// An empty or non-finite value removes the override. The result tells whether the axis exists, not
// whether an override is now set. axis() returns an override as it is, without clamping, dead zone
// or sensitivity.
bool Input::setAxisOverride(const std::string& name, std::optional<float> value) {
    if (!hasAxis(name)) return false;
    if (value && std::isfinite(*value))
        overrides_[name] = *value;
    else
        overrides_.erase(name);
    return true;
}
void Input::setScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

// ---- touch-input layer

void Input::pressVirtualKey(KeyCode key, bool down) {
    size_t i = index(key);
    if (i == 0) return;
    virtualCount_[i] = std::max(0, virtualCount_[i] + (down ? 1 : -1));
    // A press shows at once (the event system runs inside the frame start); the release too.
    bool now = virtualCount_[i] > 0;
    if (now && !virtualHeld_[i]) virtualDown_[i] = true;
    if (!now && virtualHeld_[i]) virtualUp_[i] = true;
    virtualHeld_[i] = now;
}
// Adds up the values of all holders of an axis. A release must pass the same value as its press,
// because that value is subtracted again: holding 1 and -0.5 gives 0.5, and releasing the 1 leaves
// -0.5.
void Input::holdVirtualAxis(const std::string& name, float value, bool down) {
    int& holders = virtualAxisHolders_[name];
    // A release can arrive after onSceneUnloaded has cleared the holders; counting it would take
    // the holder count to -1.
    if (!down && holders == 0) return;
    holders += down ? 1 : -1;
    float& sum = virtualAxes_[name];
    // The last release sets exact zero, so rounding left over from adding and subtracting cannot
    // linger.
    sum = holders == 0 ? 0.0f : sum + (down ? value : -value);
}
bool Input::virtualKey(KeyCode key) const {
    return virtualHeld_[index(key)];
}
bool Input::virtualKeyDown(KeyCode key) const {
    return virtualDown_[index(key)];
}
bool Input::virtualKeyUp(KeyCode key) const {
    return virtualUp_[index(key)];
}
// No value means nobody holds the axis, which differs from a holder at 0. The sum is clamped only
// here: two holders at 0.8 add up to 1.6 and read as 1, and one release still returns to 0.8.
std::optional<float> Input::virtualAxis(std::string_view name) const {
    auto it = virtualAxes_.find(std::string(name));
    auto h = virtualAxisHolders_.find(std::string(name));
    if (it == virtualAxes_.end() || h == virtualAxisHolders_.end() || h->second == 0) return std::nullopt;
    return std::clamp(it->second, -1.0f, 1.0f);
}

// ---- axes

bool Input::hasAxis(std::string_view name) const {
    for (const InputAxis& a : settings.axes)
        if (a.name == name) return true;
    return false;
}

// Value of a single axis entry. Raw key entries read the held keys directly and give -1, 0 or 1;
// otherwise the value smoothed by updateAxes is used.
float Input::entryValue(size_t i, bool raw) const {
    const InputAxis& a = settings.axes[i];
    float v = 0;
    switch (a.type) {
        case AxisType::KeyOrMouseButton:
            if (raw) {
                bool pos = key(a.positiveButton) || key(a.altPositiveButton);
                bool neg = key(a.negativeButton) || key(a.altNegativeButton);
                v = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
            } else {
                // An entry added since the last updateAxes has no state yet and reads 0.
                v = i < axisState_.size() ? axisState_[i].value : 0.0f;
                if (std::fabs(v) < a.dead) v = 0;
            }
            break;
        case AxisType::MouseMovement: {
            // Axis 0 is horizontal motion, 1 vertical, and any other number the scroll wheel.
            // Sensitivity applies to raw reads too: a motion of 20 at 0.1 gives 2.
            float m = a.axis == 0 ? mouseMotion_.x : (a.axis == 1 ? mouseMotion_.y : scroll_.y);
            v = m * a.sensitivity;
            break;
        }
        case AxisType::JoystickAxis: {
            auto it = joystick_.find(a.axis);
            v = it == joystick_.end() ? 0.0f : it->second;
            // The dead zone is tested on the stick value before sensitivity and nothing is
            // rescaled: with a dead zone of 0.19, 0.15 reads 0 and 0.2 stays 0.2.
            if (std::fabs(v) < a.dead) v = 0;
            if (!raw) v *= a.sensitivity;
            break;
        }
    }
    return a.invert ? -v : v;
}

// Several entries may share a name, such as keys and a stick. The one with the largest magnitude
// wins, sign included: 0.4 from keys and -0.7 from the stick give -0.7. On a tie the earlier entry
// stays. An override comes before all of them.
float Input::axis(std::string_view name, bool raw) const {
    if (!overrides_.empty())
        if (auto it = overrides_.find(std::string(name)); it != overrides_.end()) return it->second;
    bool found = false;
    float best = 0;
    for (size_t i = 0; i < settings.axes.size(); ++i) {
        if (settings.axes[i].name != name) continue;
        found = true;
        float v = entryValue(i, raw);
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    // An axis at rest also gives 0, so found is tracked apart from best. Each unknown name is
    // logged once, as games tend to ask for an axis every frame.
    if (!found) {
        std::string n(name);
        if (std::find(unknownAxesLogged_.begin(), unknownAxesLogged_.end(), n) == unknownAxesLogged_.end()) {
            unknownAxesLogged_.push_back(n);
            runtime_.log().error("Input Axis " + n + " is not set up in the input settings");
        }
    }
    return best;
}

bool Input::axisIsAnalog(std::string_view name) const {
    // An override hides the entries in axis(), so no joystick supplies the value.
    if (!overrides_.empty() && overrides_.count(std::string(name))) return false;
    // The same choice as axis(): the entry with the largest magnitude gives the value.
    float best = 0;
    // Stays false when every matching entry is 0, since no entry then wins.
    bool analog = false;
    for (size_t i = 0; i < settings.axes.size(); ++i) {
        if (settings.axes[i].name != name) continue;
        const float v = entryValue(i, false);
        if (std::fabs(v) > std::fabs(best)) {
            best = v;
            analog = settings.axes[i].type == AxisType::JoystickAxis;
        }
    }
    return analog;
}

// Moves each key axis towards its target at a rate per second. With sensitivity 3 and dt 0.1 a
// pressed key takes the value from 0 to 0.3; without a key, or with both directions held, gravity
// brings it back to 0. It reads held_, so it has to run after latch().
void Input::updateAxes(float dt) {
    // State belongs to an entry by its position in settings.axes, so appending entries keeps the
    // earlier values.
    if (axisState_.size() != settings.axes.size()) axisState_.resize(settings.axes.size());
    for (size_t i = 0; i < settings.axes.size(); ++i) {
        const InputAxis& a = settings.axes[i];
        if (a.type != AxisType::KeyOrMouseButton) continue;
        float& v = axisState_[i].value;
        bool pos = key(a.positiveButton) || key(a.altPositiveButton);
        bool neg = key(a.negativeButton) || key(a.altNegativeButton);
        float target = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
        if (target != 0) {
            // Snap drops the old direction at once: at 0.6 with the opposite key pressed, the
            // value restarts from 0 and does not first run down through 0.6.
            if (a.snap && v != 0 && (v > 0) != (target > 0)) v = 0;
            v = Mathf::MoveTowards(v, target, std::max(0.0f, a.sensitivity) * dt);
        } else {
            v = Mathf::MoveTowards(v, 0, std::max(0.0f, a.gravity) * dt);
        }
    }
}

// ---- the frame

// What one latch has seen so far: which keys changed, and which channels and fingers must wait.
struct Input::LatchPass {
    double now = 0;
    std::vector<bool> changed = std::vector<bool>(kKeyCodeCount, false);
    std::set<int> waiting;     // channels with an event left for the next frame
    std::set<int> touchBegan;  // fingers that began this frame
    std::set<int> touchEnded;  // fingers that ended this frame
};

// Applies the queue in order and keeps back what must wait. If a key's down, up and down arrive
// together, this frame takes the first down, the next frame the up and the one after that the
// second down, so a quick tap is not lost.
void Input::latch() {
    const Vector2 oldMouse = mousePosition_;
    clearFrameState();
    LatchPass pass;
    pass.now = runtime_.time().unscaledTime;
    std::vector<RawEvent> later;
    for (RawEvent& e : queue_) {
        const int channel = channelOf(e);
        // Later events of a waiting channel are not even tried. With press, release and move
        // queued together, the release waits and so does the move, and the release is still seen
        // at the position it happened.
        if (channel != 0 && pass.waiting.count(channel)) {
            later.push_back(std::move(e));
            continue;
        }
        if (!latchEvent(e, pass)) {
            pass.waiting.insert(channel);
            later.push_back(std::move(e));
        }
    }
    // Leftovers become the front of the queue, ahead of anything queued before the next latch.
    queue_ = std::move(later);
    // Covers changes of position only; relative motion events count in mouseMotion_ but not here.
    mouseDelta_ = mousePosition_ - oldMouse;
}

// The went-down / went-up state, motion, scroll and text of the last frame end; fingers that ended are
// gone and the others stand still until an event moves them.
void Input::clearFrameState() {
    // held_ and virtualHeld_ are not cleared, because a key stays down until its release arrives.
    std::fill(down_.begin(), down_.end(), false);
    std::fill(up_.begin(), up_.end(), false);
    std::fill(virtualDown_.begin(), virtualDown_.end(), false);
    std::fill(virtualUp_.begin(), virtualUp_.end(), false);
    scroll_ = {};
    inputString_.clear();
    mouseMotion_ = {};
    // Removal has to come before the loop below, which would overwrite the Ended phase and leave
    // lifted fingers in the list.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

// Buttons and movement share the mouse channel, so a click keeps its place among the moves. Scroll
// and text simply add up within a frame and return 0, which never waits.
int Input::channelOf(const RawEvent& e) {
    switch (e.kind) {
        case Kind::Key:
            return e.code;
        case Kind::MouseButton:
        case Kind::MouseMove:
        case Kind::MouseMotion:
            return kMouseChannel;
        case Kind::Touch:
            return touchChannel(e.code);
        default:
            return 0;
    }
}

// Returns false when the event must wait for the next frame, and true when it was applied or
// dropped.
bool Input::latchEvent(const RawEvent& e, LatchPass& pass) {
    switch (e.kind) {
        case Kind::Key:
        case Kind::MouseButton:
            return latchButton(e, pass);
        case Kind::MouseMove:
            mouseSeen_ = true;
            // Absolute moves feed the motion sum as well, so the mouse axes work with either kind
            // of event. Moves from 100 to 104 to 110 add 4 and 6.
            mouseMotion_ += e.position - mousePosition_;
            mousePosition_ = e.position;
            return true;
        case Kind::MouseMotion:
            // Relative motion turns the mouse axes but leaves mousePosition_, and so the pointer,
            // where it is.
            mouseMotion_ += e.position;
            return true;
        case Kind::Scroll:
            scroll_ += e.position;
            return true;
        case Kind::Text:
            inputString_ += e.text;
            return true;
        case Kind::Touch:
            return latchTouch(e, pass);
    }
    return true;
}

// A key or mouse button changes at most once a frame; a second change waits for the next.
bool Input::latchButton(const RawEvent& e, LatchPass& pass) {
    const size_t k = e.kind == Kind::Key ? static_cast<size_t>(e.code)
                                         : static_cast<size_t>(static_cast<int>(KeyCode::Mouse0) + e.code);
    if (e.kind == Kind::MouseButton) mouseSeen_ = true;
    // A repeated press of a held key is consumed here, so key repeat does not set the down flag
    // again.
    if (held_[k] == e.down) return true;
    if (pass.changed[k]) return false;
    pass.changed[k] = true;
    held_[k] = e.down;
    (e.down ? down_ : up_)[k] = true;
    return true;
}

// A finger begins, moves or ends once a frame: a new touch after an end, or an end after a begin, waits.
bool Input::latchTouch(const RawEvent& e, LatchPass& pass) {
    const double now = pass.now;
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.code; });
    const bool ending = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
    if (it == touches_.end()) {
        if (ending) return true;  // a finger that never touched
        if (pass.touchEnded.count(e.code)) return false;
        Touch t;
        t.fingerId = e.code;
        t.position = t.rawPosition = e.position;
        t.phase = TouchPhase::Began;
        auto at = touchChangedAt_.find(e.code);
        // For a new touch this is the time since the same finger id last changed, or 0 if it has
        // not been seen.
        t.deltaTime = at == touchChangedAt_.end() ? 0.0f : static_cast<float>(now - at->second);
        touches_.push_back(t);
        pass.touchBegan.insert(e.code);
        touchChangedAt_[e.code] = now;
        return true;
    }
    // The ended touch stays listed for this frame so that readers see its end; further events of
    // that finger wait until it is removed.
    if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) return false;
    // A tap that begins and ends between two frames shows Began in this frame and Ended in the
    // next.
    if (ending && pass.touchBegan.count(e.code)) return false;
    // Deltas add up over all moves of the frame; clearFrameState resets them.
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    it->deltaTime = static_cast<float>(now - touchChangedAt_[e.code]);
    touchChangedAt_[e.code] = now;
    if (ending) {
        it->phase = e.phase;
        pass.touchEnded.insert(e.code);
    } else if (it->phase != TouchPhase::Began) {
        it->phase = TouchPhase::Moved;
    }
    return true;
}

// Merges mouse and fingers into one list of samples for the event system. It needs the flags and
// deltas that latch() has just written.
void Input::buildPointers() {
    std::vector<PointerSample> next;
    // Set by mouse move and button events, so touch input alone does not bring in a mouse pointer.
    if (mouseSeen_) {
        PointerSample m;
        m.id = kMousePointerId;
        m.position = mousePosition_;
        m.delta = mouseDelta_;
        size_t left = index(KeyCode::Mouse0);
        m.pressed = down_[left];
        m.released = up_[left];
        m.held = held_[left];
        next.push_back(m);
    }
    for (const Touch& t : touches_) {
        PointerSample p;
        p.id = t.fingerId;
        p.position = t.position;
        p.delta = t.deltaPosition;
        p.pressed = t.phase == TouchPhase::Began;
        p.released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A lifted finger gives one last sample, released and not held, before it leaves touches_.
        p.held = !p.released;
        next.push_back(p);
    }
    pointers_ = std::move(next);
}

void Input::onFrameBegin() {
    gCurrent = this;
    latch();
    updateAxes(runtime_.time().unscaledDeltaTime);
    buildPointers();
    // Typed text goes to the immediate-mode field that has focus, else to the selected text field.
    InputField* field = gui_->hasFocusedField() ? nullptr : eventSystem_->focusedInputField();
    // The field was picked before this call, which may move the selection, so typing from this
    // frame cannot land in a field that was only now clicked.
    eventSystem_->process(pointers_);
    // Processing may have ended the editing or disabled the field, so its state is checked again.
    if (field && field->isFocused() && field->isActiveAndEnabled()) {
        // Text goes in before Backspace, and Return comes last, so the end-edit event carries what
        // was typed in this frame.
        if (!inputString_.empty()) field->appendText(inputString_);
        if (keyDown(KeyCode::Backspace)) field->backspace();
        if (keyDown(KeyCode::Return) || keyDown(KeyCode::KeypadEnter)) field->DeactivateInputField();
    }
}

void Input::onFrameEnd() {
    gui_->run();
}

// Drops virtual holds, so a key held by a widget of the old scene cannot stay down in the next.
// The held state of real keys and the queue are kept, since a physical key may stay pressed across
// the change.
void Input::onSceneUnloaded() {
    eventSystem_->reset();
    gui_->reset();
    std::fill(virtualCount_.begin(), virtualCount_.end(), 0);
    std::fill(virtualHeld_.begin(), virtualHeld_.end(), false);
    virtualAxes_.clear();
    virtualAxisHolders_.clear();
}

}  // namespace engine

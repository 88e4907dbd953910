/*
 * Answers key and axis queries from the real input and the virtual controls together. For keys
 * either source is enough; for axes a virtual value replaces the real one. Without an Input
 * instance keys read false and axes 0.
 */
#include "engine/input/TouchInput.h"

#include "KeyLookup.h"
#include "engine/input/Input.h"

namespace engine {

bool TouchInput::GetKey(KeyCode key) {
    Input* in = Input::instance();
    return in && (in->key(key) || in->virtualKey(key));
}
bool TouchInput::GetKeyDown(KeyCode key) {
    Input* in = Input::instance();
    return in && (in->keyDown(key) || in->virtualKeyDown(key));
}
bool TouchInput::GetKeyUp(KeyCode key) {
    Input* in = Input::instance();
    return in && (in->keyUp(key) || in->virtualKeyUp(key));
}

bool TouchInput::GetKey(std::string_view name) {
    KeyCode k;
    // k is read only after a successful lookup, so an unknown name gives false.
    return lookUpKeyName(name, k) && GetKey(k);
}
bool TouchInput::GetKeyDown(std::string_view name) {
    KeyCode k;
    return lookUpKeyName(name, k) && GetKeyDown(k);
}
bool TouchInput::GetKeyUp(std::string_view name) {
    KeyCode k;
    return lookUpKeyName(name, k) && GetKeyUp(k);
}

float TouchInput::GetAxis(std::string_view name) {
    Input* in = Input::instance();
    if (!in) return 0;
    // A virtual value wins even if it is 0, since the optional's presence is tested, not its
    // number.
    if (auto v = in->virtualAxis(name)) return *v;
    return in->axis(name, false);
}

float TouchInput::GetAxisRaw(std::string_view name) {
    Input* in = Input::instance();
    if (!in) return 0;
    if (auto v = in->virtualAxis(name)) return *v;
    return in->axis(name, true);
}

}  // namespace engine

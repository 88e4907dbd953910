// Physical keys and mouse buttons as game code names them, with the names players and scripts use.
// A key's display name is its code name ("T", "LeftShift", "Space"); parsing also accepts the short
// binding names of the axis table ("left shift", "up", "1", "mouse 0"), both without regard to case.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

namespace engine {

enum class KeyCode {
    None,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadPeriod,
    KeypadDivide,
    KeypadMultiply,
    KeypadMinus,
    KeypadPlus,
    KeypadEnter,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Comma,
    Period,
    Minus,
    Equals,
    Slash,
    Backslash,
    Semicolon,
    Quote,
    BackQuote,
    LeftBracket,
    RightBracket,
    CapsLock,
    Pause,
    Mouse0,
    Mouse1,
    Mouse2,
    Mouse3,
    Mouse4,
    Mouse5,
    Mouse6,
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Mouse6) + 1;

// The display name ("T", "LeftShift"); "None" for KeyCode::None.
const std::string& keyCodeName(KeyCode key);
// Parses a code name or a binding name, without regard to case. False for an unknown name.
bool keyCodeFromName(std::string_view name, KeyCode& out);
// Mouse buttons 0…6 map to Mouse0…Mouse6; -1 for other keys.
int mouseButtonOf(KeyCode key);

}  // namespace engine

namespace engine {
// Scene files and the runner name keys by their code names ("LeftShift"), as the enum loader matches them.
void rvDescribeEnum(EnumBuilder<KeyCode>& b, KeyCode*);
}  // namespace engine

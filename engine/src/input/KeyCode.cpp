/*
 * Translates between key codes and names in both directions. One array, ordered by code, feeds the
 * printed names, the enum description and the lookup table; the table also takes binding aliases
 * and is matched without regard to case. Both tables are built on first use and then shared.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <unordered_map>

namespace engine {

namespace {

// The position in this array is the numeric key code, so the order must match the enum. A name
// inserted at the wrong place would shift every key after it.
constexpr std::array<const char*, kKeyCodeCount> kNames = {
    "None",
    "Backspace",
    "Tab",
    "Return",
    "Escape",
    "Space",
    "Delete",
    "Insert",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "UpArrow",
    "DownArrow",
    "LeftArrow",
    "RightArrow",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Keypad0",
    "Keypad1",
    "Keypad2",
    "Keypad3",
    "Keypad4",
    "Keypad5",
    "Keypad6",
    "Keypad7",
    "Keypad8",
    "Keypad9",
    "KeypadPeriod",
    "KeypadDivide",
    "KeypadMultiply",
    "KeypadMinus",
    "KeypadPlus",
    "KeypadEnter",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "Comma",
    "Period",
    "Minus",
    "Equals",
    "Slash",
    "Backslash",
    "Semicolon",
    "Quote",
    "BackQuote",
    "LeftBracket",
    "RightBracket",
    "CapsLock",
    "Pause",
    "Mouse0",
    "Mouse1",
    "Mouse2",
    "Mouse3",
    "Mouse4",
    "Mouse5",
    "Mouse6",
};

// std::tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
// hence the unsigned cast.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Keys are stored in lower case, so lookups must lower the name first, as keyCodeFromName does.
const std::unordered_map<std::string, KeyCode>& nameTable() {
    static const std::unordered_map<std::string, KeyCode> table = [] {
        std::unordered_map<std::string, KeyCode> t;
        for (int i = 0; i < kKeyCodeCount; ++i)
            t[lower(kNames[static_cast<size_t>(i)])] = static_cast<KeyCode>(i);
        // Binding names of the axis table, as players type them when rebinding.
        const std::pair<const char*, KeyCode> aliases[] = {
            {"up", KeyCode::UpArrow},
            {"down", KeyCode::DownArrow},
            {"left", KeyCode::LeftArrow},
            {"right", KeyCode::RightArrow},
            {"left shift", KeyCode::LeftShift},
            {"right shift", KeyCode::RightShift},
            {"left ctrl", KeyCode::LeftControl},
            {"right ctrl", KeyCode::RightControl},
            {"left alt", KeyCode::LeftAlt},
            {"right alt", KeyCode::RightAlt},
            {"enter", KeyCode::Return},
            {"esc", KeyCode::Escape},
            {"page up", KeyCode::PageUp},
            {"page down", KeyCode::PageDown},
            {"caps lock", KeyCode::CapsLock},
            {"enter [keypad]", KeyCode::KeypadEnter},
        };
        // Aliases are written in lower case already, so they go in without lower().
        for (auto& [n, k] : aliases) t[n] = k;
        // A plain digit means the top row and a bracketed one the keypad: "7" gives Alpha7 and
        // "[7]" gives Keypad7. This relies on both digit ranges being consecutive.
        for (int d = 0; d <= 9; ++d) {
            t[std::to_string(d)] = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + d);
            t["[" + std::to_string(d) + "]"] = static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + d);
        }
        for (int m = 0; m <= 6; ++m)
            t["mouse " + std::to_string(m)] = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + m);
        return t;
    }();
    return table;
}

}  // namespace

// Returns a reference to a static string, so it stays valid after the call. A code out of range
// gives the name of entry 0, "None".
const std::string& keyCodeName(KeyCode key) {
    static const std::array<std::string, kKeyCodeCount> names = [] {
        std::array<std::string, kKeyCodeCount> n;
        for (size_t i = 0; i < n.size(); ++i) n[i] = kNames[i];
        return n;
    }();
    int i = static_cast<int>(key);
    return names[static_cast<size_t>(i >= 0 && i < kKeyCodeCount ? i : 0)];
}

// Accepts enum names and aliases in any case: "LEFT CTRL" and "LeftControl" both give LeftControl.
// On failure out is not touched.
bool keyCodeFromName(std::string_view name, KeyCode& out) {
    auto it = nameTable().find(lower(name));
    if (it == nameTable().end()) return false;
    out = it->second;
    return true;
}

// Mouse0 to Mouse6 give 0 to 6, every other key -1.
int mouseButtonOf(KeyCode key) {
    int i = static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0);
    return i >= 0 && i <= 6 ? i : -1;
}

// Offers only the names of the array; aliases are for lookup by name.
void rvDescribeEnum(EnumBuilder<KeyCode>& b, KeyCode*) {
    for (int i = 0; i < kKeyCodeCount; ++i) b.value(kNames[static_cast<size_t>(i)], static_cast<KeyCode>(i));
}

}  // namespace engine

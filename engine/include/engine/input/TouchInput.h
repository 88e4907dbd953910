// The touch-input layer: key and axis queries answered by the keyboard and, as well, by touch buttons bound
// to the same key or axis (TouchButton). A touch button's press goes down and up per frame exactly as a key
// does. An axis held by touch buttons reads their summed value (clamped to -1…1) instead of the keys.
#pragma once

#include <string_view>

#include "engine/input/KeyCode.h"

namespace engine {

struct TouchInput {
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
};

}  // namespace engine

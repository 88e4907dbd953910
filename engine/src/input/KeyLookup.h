// The key behind a key name, for the by-name queries of Input and TouchInput: an unknown name is
// reported in the running game's log (the query then reads as not pressed).
#pragma once

#include <string_view>

#include "engine/input/KeyCode.h"

namespace engine {

bool lookUpKeyName(std::string_view name, KeyCode& out);

}  // namespace engine

// The runner's screenshot of what a player sees: the scene and the interface over it, drawn into a hidden
// game window exactly as the window draws a frame.
#pragma once

#include <string>

#include "engine/core/Runtime.h"

namespace app {

// Writes a PNG of the current frame at the screen's size; false with the reason.
bool takeInterfaceScreenshot(engine::Runtime& rt, const std::string& path, std::string& error);

}  // namespace app

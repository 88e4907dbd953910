// Wires the engine and the game together: every component type, the engine systems, the player's
// preference store, and the seams the runner uses for scripted input and screenshots.
#pragma once

#include <string>

#include "engine/core/Runtime.h"

namespace app {

void setUpGame(engine::Runtime& rt, int screenWidth, int screenHeight, bool windowed);
bool validateInputEvent(const engine::Json& event, std::string& error);
// Applies a key/axis/pointer/press/text event; `error` says why one could not apply.
void applyInputEvent(engine::Runtime& rt, const engine::Json& event, std::string& error);
bool takeScreenshot(engine::Runtime& rt, const std::string& path, std::string& error);
// Opens the preference store in `dir` (made when missing) and gives it to the runtime; false, with
// "cannot open the preference store in DIR: why" in `problem`, when it cannot be opened.
bool usePrefStoreIn(engine::Runtime& rt, const std::string& dir, std::string& problem);

}  // namespace app

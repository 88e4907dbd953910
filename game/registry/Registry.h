// The one list of everything the game is made of: every component type, the engine systems, and the
// command-line tools. The executables call these; nothing else needs to know which modules exist.
#pragma once

#include <iosfwd>
#include <string>

#include "engine/core/Runtime.h"

namespace game {

void registerGame(engine::Runtime& rt, int screenWidth, int screenHeight, bool windowed);
bool validateInputEvent(const engine::Json& event, std::string& error);
void applyInputEvent(engine::Runtime& rt, const engine::Json& event, std::string& error);
bool takeScreenshot(engine::Runtime& rt, const std::string& path, std::string& error);
// Runs "route", "map-info", ...; returns -1 when argv[0] names no tool.
int runTool(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace game

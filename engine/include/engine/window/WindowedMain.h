// The windowed game's entry point, supplied by the executable: only it knows how the game is set up, and the
// game's registry (which main() asks whether a window exists) sits below it. The executable registers its
// entry when it starts; a build without one falls back to the headless runner.
#pragma once

#include <string>
#include <vector>

namespace engine {

using WindowedMain = int (*)(const std::vector<std::string>& args);

// Returns true so it can initialise a namespace-scope constant.
bool setWindowedMain(WindowedMain entry);
WindowedMain windowedMain();

}  // namespace engine

// The headless runner: loads a scene, runs it for a number of frames with scripted input, and writes one
// telemetry line of watched values per frame. Tests, benchmarks and map makers drive the game through it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

struct RunnerOptions {
    std::string scene;
    double seconds = -1;
    long frames = -1;
    double frameDt = 1.0 / 60.0;
    unsigned long long seed = 0;
    std::string inputPath;
    std::vector<std::string> watch;
    std::string telemetryPath;
    std::string until;  // PATH:Component.field: the run ends a frame after the first frame it reads true
    std::vector<std::pair<std::string, std::string>> sets;  // address, JSON text
    std::string prefsDir;
    std::string contentDir;
    int screenWidth = 1280;
    int screenHeight = 720;
    std::string screenshotPath;
    double screenshotAt = -1;
    bool screenshotInterface = true;  // false: the scene alone (--no-interface)
};

// Parses the runner's arguments (everything after the program name). Returns false with a message on error.
bool parseRunnerArgs(const std::vector<std::string>& args, RunnerOptions& out, std::string& error);
// Runs; returns the process exit code (0 ok, 1 failure while running, 2 bad arguments or data).
int runHeadless(const RunnerOptions& options, std::ostream& out, std::ostream& err);
// The content folder: --content, $RODOVIA_CONTENT, or the one beside the sources.
std::string defaultContentDir();

}  // namespace app

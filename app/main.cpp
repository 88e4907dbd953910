// rodovia: plays the game in a window, or runs a scene headless (--headless), or one of the tools:
//   rodovia route --graph FILE --from X,Y,Z --to X,Y,Z
//   rodovia map-info FILE.obj
#include <iostream>
#include <string>
#include <vector>

#include "Runner.h"
#include "Windowed.h"
#include "game/registry/Registry.h"

namespace {

// Goes to standard output with exit code 0 when asked for, and to standard error with code 2 after
// a bad command or bad headless arguments.
const char* kUsage =
    "usage:\n"
    "  rodovia [--scene NAME] [--size WxH] [--fullscreen] [--seed N] [--prefs DIR] [--record OUT.json]\n"
    "                                            play, in a window (the menu, Menu, by default)\n"
    "  rodovia --headless --scene NAME [--seconds S | --frames N] [--frame-dt DT] [--seed N]\n"
    "          [--input SCRIPT.json] [--watch PATH:Component.field,...] [--telemetry OUT.jsonl|-]\n"
    "          [--until PATH:Component.field]\n"
    "          [--set PATH:Component.field=VALUE] [--prefs DIR] [--screen WxH] [--content DIR]\n"
    "          [--screenshot OUT.png --at S [--no-interface]]\n"
    "  rodovia route --graph FILE --from X,Y,Z --to X,Y,Z\n"
    "  rodovia map-info FILE.obj\n";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Must come before the tool check: "-h" lacks the double dash and would be taken for a tool's
    // name. Only the first argument counts here.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (!args.empty() && !args[0].starts_with("--")) {
        // Shifted by one so that the tool's name, such as "route", takes the place of the program
        // name.
        int code = game::runTool(argc - 1, argv + 1, std::cout, std::cerr);
        // A negative code means no tool has that name; zero or more is the tool's own exit code.
        if (code >= 0) return code;
        std::cerr << "rodovia: unknown command \"" << args[0] << "\"\n" << kUsage;
        return 2;
    }
    bool headless = false;
    // The flag may stand anywhere, as in "--scene Menu --headless", and stays in the list handed
    // to the parser.
    for (auto& a : args) headless |= a == "--headless";
    if (!headless) return app::runWindowed(args);
    app::RunnerOptions options;
    std::string error;
    if (!app::parseRunnerArgs(args, options, error)) {
        std::cerr << "rodovia: " << error << "\n" << kUsage;
        return 2;
    }
    return app::runHeadless(options, std::cout, std::cerr);
}

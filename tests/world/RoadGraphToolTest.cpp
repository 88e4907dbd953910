// The map maker's path end to end: road lines -> rodovia-roadgraph -> graph file -> route command.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "game/world/RouteCommand.h"
#include "support/TempDir.h"

namespace game {
namespace {

// The argument text reaches the shell unchanged, so callers put single quotes round each path.
// Both output streams are discarded; the exit code is the whole result.
int runTool(const std::string& args) {
    const std::string command =
        std::string("'") + RODOVIA_ROADGRAPH_TOOL + "' " + args + " 2>/dev/null >/dev/null";
    const int status = std::system(command.c_str());
    // std::system gives a wait status that has to be unpacked. A tool that did not exit by itself
    // yields -1, which matches none of the codes expected below.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RoadGraphTool, BuildsAGraphTheRouteCommandFollows) {
    test_support::TempDir dir;
    // A main road and a one-way side street ending on its side.
    const std::string roads = dir.write("roads.json", R"({"spacing": 10, "roads": [
        {"name": "Avenida", "points": [[0,0,0],[100,0,0]]},
        {"name": "Rua", "points": [[45,0,40],[45,0,0.5]], "oneWay": true}]})");
    const std::string graph = dir.file("graph.json");
    ASSERT_EQ(runTool("'" + roads + "' -o '" + graph + "'"), 0);

    auto route = [&](const char* from, const char* to) {
        std::string args[] = {"route", "--graph", graph, "--from", from, "--to", to};
        // The command takes writable char pointers, so the strings live in a named array that
        // outlasts the call; the count of 7 passed below has to match it.
        char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(),
                        args[4].data(), args[5].data(), args[6].data()};
        std::ostringstream out, err;
        EXPECT_EQ(runRouteCommand(7, argv, out, err), 0) << err.str();
        return out.str();
    };
    EXPECT_NE(route("45,0,40", "100,0,0"), "{\"route\":[]}\n") << "down the side street and along the avenue";
    EXPECT_EQ(route("100,0,0", "45,0,40"), "{\"route\":[]}\n") << "the side street is one-way";

    // Code 1 stands for a road file that is missing or unusable, here a road with a single point;
    // code 2 stands for a wrong command line.
    EXPECT_EQ(runTool("'" + dir.file("none.json") + "'"), 1);
    EXPECT_EQ(runTool("'" + dir.write("bad.json", R"({"roads":[{"points":[[0,0,0]]}]})") + "'"), 1);
    EXPECT_EQ(runTool("'" + roads + "' --spacing abc"), 2);
    EXPECT_EQ(runTool(""), 2);
    EXPECT_EQ(runTool("--help"), 0);
}

}  // namespace
}  // namespace game

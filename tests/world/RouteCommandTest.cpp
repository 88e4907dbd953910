/*
 * Runs the route command inside the test process and checks its exit code and both output streams.
 * The fixture writes a small graph file into a temporary folder, and a helper turns a list of
 * strings into argv and captures what the command prints. Code 0 covers help and well-formed
 * queries, even those without a path; 1 stands for an unusable graph file and 2 for a wrong
 * command line.
 */
#include "game/world/RouteCommand.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/TempDir.h"

namespace game {
namespace {

struct CommandRun {
    int code;
    std::string out;
    std::string err;
};

// Takes the list by value, so the program name can go in front without changing the caller's
// cases.
CommandRun route(std::vector<std::string> args) {
    args.insert(args.begin(), "route");
    std::vector<char*> argv;
    // The pointers are taken after the insert, which may move the strings; `args` is not changed
    // again, so they hold through the call.
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    const int code = runRouteCommand(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

class RouteCommandTest : public ::testing::Test {
  protected:
    // 0 <-> 1 -> 2 along x, and an isolated point 3.
    RouteCommandTest()
        : graph(dir.write("g.json", R"({"points":[
            {"position":[0,0,0],"neighbours":[1]},
            {"position":[10,0,0],"neighbours":[0,2]},
            {"position":[20,0,0],"neighbours":[]},
            {"position":[0,0,50],"neighbours":[]}]})")) {}

    // Must stay declared before `graph`: members are initialised in declaration order, and `graph`
    // needs the folder to write its file.
    test_support::TempDir dir;
    std::string graph;
};

TEST_F(RouteCommandTest, PrintsTheRouteBetweenTheNearestPoints) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // In the first case 1,0,1 is nearest point 0 (squared distance 2 against 82 to point 1) and
    // 19.5,0,-2 is nearest point 2. The second also covers options joined with `=`, another order
    // and a leading plus sign.
    const Case cases[] = {
        {{"--graph", graph, "--from", "1,0,1", "--to", "19.5,0,-2"}, "{\"route\":[0,1,2]}\n"},
        {{"--to=-1,0,0", "--from=+21,0,0", "--graph=" + graph}, "{\"route\":[]}\n"},  // one-way 1 -> 2
        {{"--graph", graph, "--from", "0,0,49", "--to", "0,0,52"}, "{\"route\":[3]}\n"},
        {{"--graph", graph, "--from", "0,0,0", "--to", "0,0,50"}, "{\"route\":[]}\n"},
    };
    for (const Case& c : cases) {
        const CommandRun r = route(c.args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
    const CommandRun empty =
        route({"--graph", dir.write("e.json", R"({"points":[]})"), "--from", "0,0,0", "--to", "1,1,1"});
    EXPECT_EQ(empty.code, 0);
    EXPECT_EQ(empty.out, "{\"route\":[]}\n");
}

TEST_F(RouteCommandTest, BadGraphFilesExitWithOne) {
    const CommandRun missing = route({"--graph", dir.file("none.json"), "--from", "0,0,0", "--to", "1,0,0"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "rodovia route: " + dir.file("none.json") + ": cannot be opened\n");
    EXPECT_EQ(missing.out, "");

    const std::string bad = dir.write("bad.json", R"({"points":[{"position":[0,0,0],"neighbours":[9]}]})");
    const CommandRun r = route({"--graph", bad, "--from", "0,0,0", "--to", "1,0,0"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err,
              "rodovia route: " + bad + ": point 0: neighbour 9 is out of range (the graph has 1 points)\n");
}

TEST_F(RouteCommandTest, BadArgumentsExitWithTwo) {
    // Between them the lists cover missing options, too few or too many numbers, values that are
    // not finite floats, a space inside a position, a repeated option, a missing value, a stray
    // word and an empty file name.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--graph", graph, "--from", "0,0,0"},
        {"--graph", graph, "--to", "0,0,0"},
        {"--from", "0,0,0", "--to", "0,0,0"},
        {"--graph", graph, "--from", "0,0", "--to", "0,0,0"},
        {"--graph", graph, "--from", "0,0,0,0", "--to", "0,0,0"},
        {"--graph", graph, "--from", "0,x,0", "--to", "0,0,0"},
        {"--graph", graph, "--from", "0,nan,0", "--to", "0,0,0"},
        {"--graph", graph, "--from", "0,1e99,0", "--to", "0,0,0"},
        {"--graph", graph, "--from", "0, 1,0", "--to", "0,0,0"},
        {"--graph", graph, "--from", "0,0,0", "--to", "0,0,0", "--to", "1,1,1"},
        {"--graph", graph, "--from", "0,0,0", "--to"},
        {"--graph", graph, "--from", "0,0,0", "--to", "0,0,0", "extra"},
        {"--graph=", "--from", "0,0,0", "--to", "0,0,0"},
    };
    for (const auto& args : cases) {
        const CommandRun r = route(args);
        EXPECT_EQ(r.code, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: rodovia route"), std::string::npos);
    }
    // A search that starts at position 0 and gives 0 means the text begins with this message: the
    // exact fault first, then the usage.
    EXPECT_EQ(route({"--from", "0,0,0", "--to", "1,0,0"})
                  .err.rfind("rodovia route: --graph FILE is required\nusage: ", 0),
              0u);
    const CommandRun help = route({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: rodovia route"), std::string::npos);
}

}  // namespace
}  // namespace game

/*
 * Checks road graphs as JSON on their way in and out: parse works on text, load on a file, and
 * save writes one that load must read back equal. Faults come back as text, not as exceptions:
 * parse and load put it in the result's error and save returns it, with an empty string for
 * success. The messages begin with the file name, so parse takes a name although it opens nothing.
 */
#include "game/world/GraphFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GraphFixtures.h"
#include "support/TempDir.h"

namespace game {
namespace {

// The first point sets each field and the second only the two required ones, which shows the
// defaults: weight 0, and origin -1 for none.
TEST(GraphFile, ReadsTheCompactFormWithDefaults) {
    const GraphFileResult r = GraphFile::parse(
        R"({"points":[{"position":[1,2.5,-3],"neighbours":[1],"weight":7,"origin":1},
                      {"position":[0,0,0],"neighbours":[]}]})",
        "g.json");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.points.size(), 2u);
    EXPECT_EQ(r.points[0].position, engine::Vector3(1, 2.5f, -3));
    EXPECT_EQ(r.points[0].neighbours, std::vector<int32_t>{1});
    EXPECT_EQ(r.points[0].weight, 7);
    EXPECT_EQ(r.points[0].origin, 1);
    EXPECT_EQ(r.points[1].weight, 0);
    EXPECT_EQ(r.points[1].origin, -1);
}

TEST(GraphFile, FaultsNameTheFileAndPoint) {
    const std::string ok = R"({"position":[0,0,0],"neighbours":[]})";
    // The whole message is compared, so any change of wording in the parser has to be made here as
    // well.
    struct Case {
        std::string text;
        std::string error;
    };
    // The values sit just past a limit where there is one: neighbour 2 in a graph of two points,
    // where 0 and 1 are valid; 1e39, which a double holds but a float, ending near 3.4e38, does
    // not; and 3000000000, above the 32-bit maximum of 2147483647.
    const Case cases[] = {
        {"{\"points\":[" + ok + R"(,{"position":[0,0,0],"neighbours":[0,2]}]})",
         "g.json: point 1: neighbour 2 is out of range (the graph has 2 points)"},
        {"{\"points\":[" + ok + R"(,{"neighbours":[]}]})", "g.json: point 1: missing field \"position\""},
        {R"({"points":[{"position":[0,0,0]}]})", "g.json: point 0: missing field \"neighbours\""},
        {R"({"points":[{"position":[0,0],"neighbours":[]}]})",
         "g.json: point 0: \"position\" must be an array of 3 numbers"},
        {R"({"points":[{"position":[0,"a",0],"neighbours":[]}]})",
         "g.json: point 0: \"position\" must be an array of 3 numbers"},
        {R"({"points":[{"position":[0,1e39,0],"neighbours":[]}]})",
         "g.json: point 0: \"position\" is out of the float range"},
        {R"({"points":[{"position":[0,0,0],"neighbours":[0.5]}]})",
         "g.json: point 0: \"neighbours\" must hold integer point indices, found 0.5"},
        {R"({"points":[{"position":[0,0,0],"neighbours":[],"weight":3000000000}]})",
         "g.json: point 0: \"weight\" must be a 32-bit integer, found 3000000000"},
        {R"({"points":[{"position":[0,0,0],"neighbours":[],"origin":4}]})",
         "g.json: point 0: origin 4 is out of range (-1 or 0 to 0)"},
        {R"({"points":[{"position":[0,0,0],"neighbours":[],"colour":1}]})",
         "g.json: point 0: unknown field \"colour\""},
        {R"({"points":[7]})", "g.json: point 0: must be an object"},
        {R"({"pontos":[]})", "g.json: unknown field \"pontos\" (a graph holds only \"points\")"},
        {R"({})", "g.json: missing field \"points\""},
        {R"([])", "g.json: the graph must be a JSON object with a \"points\" array"},
    };
    for (const Case& c : cases) {
        const GraphFileResult r = GraphFile::parse(c.text, "g.json");
        EXPECT_EQ(r.error, c.error) << c.text;
        // A fault in a later point also discards the good points before it.
        EXPECT_TRUE(r.points.empty());
    }
    const GraphFileResult syntax = GraphFile::parse("{\"points\":[", "g.json");
    // Only the start is compared, leaving the text after the prefix free.
    EXPECT_EQ(syntax.error.rfind("g.json: not valid JSON: ", 0), 0u) << syntax.error;
}

// 0.1 and one third have no exact binary form, so the equality below holds only if enough digits
// are written to get the same float back.
TEST(GraphFile, SavesAndLoadsBackExactly) {
    test_support::TempDir dir;
    std::vector<Point> points = {testing::pt(0.1f, -2.75f, 1e6f, {1, 2}, 5), testing::pt(3, 4, 5, {0}),
                                 testing::pt(1.0f / 3.0f, 0, -0.0001f, {}, -2)};
    // pt() has no argument for the origin, so it is set by hand.
    points[1].origin = 0;
    const std::string path = dir.file("graph.json");
    ASSERT_EQ(GraphFile::save(path, points), "");
    const GraphFileResult r = GraphFile::load(path);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.points, points);

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // 0.1f appears as 0.1, not as the long expansion of its binary value, which keeps the file
    // readable.
    EXPECT_NE(text.str().find("[0.1,-2.75,1000000.0]"), std::string::npos) << text.str();
    // No temporary file may remain beside the target after a successful save.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(GraphFile, MissingFilesAndUnsavableGraphsAreReported) {
    test_support::TempDir dir;
    EXPECT_EQ(GraphFile::load(dir.file("none.json")).error, dir.file("none.json") + ": cannot be opened");
    // An empty name gives the folder itself. The phrase must start right after the path and the
    // two characters ": ", hence size() + 2.
    EXPECT_EQ(GraphFile::load(dir.file("")).error.find("is a folder"), dir.file("").size() + 2);
    // Only some error is required here, not a particular wording.
    EXPECT_NE(GraphFile::save(dir.file("no/such/folder.json"), {}), "");
    EXPECT_EQ(
        GraphFile::save(dir.file("bad.json"), {testing::pt(0, 0, 0, {3})}),
        dir.file("bad.json") + ": not saved: point 0: neighbour 3 is out of range (the graph has 1 points)");
    // The graph is checked before anything is written, so a refused save leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("bad.json")));
}

}  // namespace
}  // namespace game

/*
 * Checks how road polylines become a graph of route points: cut into even steps, merged where they
 * meet within the junction radius, and linked in the directions that may be driven. Most tests
 * describe roads with road(), turn them into points with build() and then look at single links or
 * ask connected() for a route. The JSON reader is tested on its own, through its error texts and
 * defaults. The point numbers expected here follow the order of the roads and their vertices, and
 * a vertex merged into an earlier point takes no new number.
 */
#include "game/world/RoadGraphBuilder.h"

#include <gtest/gtest.h>

#include "game/world/RoadGraph.h"

namespace game {
namespace {

using engine::Vector3;
using Ids = std::vector<int32_t>;

RoadPolyline road(std::vector<Vector3> points, bool oneWay = false, int32_t weight = 0) {
    RoadPolyline r;
    r.points = std::move(points);
    r.oneWay = oneWay;
    r.weight = weight;
    return r;
}

// The function returns a value, so it cannot use ASSERT. A failed build is recorded as a failure
// and the caller carries on with whatever points came back.
std::vector<Point> build(std::vector<RoadPolyline> roads, float spacing = 10, float radius = 1) {
    RoadNetwork net;
    net.spacing = spacing;
    net.junctionRadius = radius;
    net.roads = std::move(roads);
    RoadGraphResult r = RoadGraphBuilder::build(net);
    EXPECT_TRUE(r.ok()) << r.error;
    return r.points;
}

// Asks for a route in one direction only. Tests that care about both directions have to call it
// twice with the ends swapped.
bool connected(const std::vector<Point>& points, int32_t from, int32_t to) {
    RoadGraph g(points);
    std::vector<int32_t> route;
    return g.FindRoute(from, to, route);
}

TEST(RoadGraphBuilder, DividesRoadsEvenlyAndJoinsThemBothWays) {
    const auto points = build({road({{0, 0, 0}, {0, 0, 25}})});
    // 25 m at a spacing of 10 gives three equal steps of 8.33 m, hence four points, with the last
    // exactly on the road's end.
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(points[1].position.z, 25.0f / 3.0f);
    EXPECT_EQ(points[3].position, Vector3(0, 0, 25));
    EXPECT_EQ(points[0].neighbours, Ids{1});
    EXPECT_EQ(points[1].neighbours, (Ids{0, 2}));
    // The second point names point 0 as its origin; the road's first point has none, which is
    // written as -1.
    EXPECT_EQ(points[1].origin, 0);
    EXPECT_EQ(points[0].origin, -1);
    EXPECT_TRUE(RoadGraph::checkPoints(points).empty());
}

TEST(RoadGraphBuilder, OneWayRoadsOnlyLeadForwards) {
    const auto points = build({road({{0, 0, 0}, {0, 0, 20}}, true)});
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].neighbours, Ids{2});
    EXPECT_TRUE(points[2].neighbours.empty());
    EXPECT_TRUE(connected(points, 0, 2));
    EXPECT_FALSE(connected(points, 2, 0));
}

// The spacing is 11 because the leg to the shifted vertex is slightly longer than 10 m, and a
// limit of 10 could cut it in two and change the numbering.
TEST(RoadGraphBuilder, CrossingsAndEndsWithinTheRadiusBecomeOnePoint) {
    // A cross sharing its middle vertex (off by 0.3 m), and a third road starting at the first's end.
    const auto points = build(
        {road({{-10, 0, 0}, {0, 0, 0}, {10, 0, 0}}, false, 2),
         road({{0, 0, -10}, {0.3f, 0, 0}, {0, 0, 10}}, false, 9), road({{10.5f, 0, 0}, {10.5f, 0, 10}})},
        11);
    // The first road gives points 0 to 2. The second adds 3 and 4, its middle falling into point
    // 1, and the third starts 0.5 m from point 2 and adds only point 5.
    ASSERT_EQ(points.size(), 3u + 2u + 1u);
    EXPECT_EQ(points[1].position, Vector3(0, 0, 0)) << "the earliest point keeps its place";
    EXPECT_EQ(points[1].neighbours, (Ids{0, 2, 3, 4}));
    EXPECT_EQ(points[1].weight, 9) << "a merged point keeps the largest weight";
    EXPECT_EQ(points[2].neighbours, (Ids{1, 5}));
    EXPECT_TRUE(connected(points, 0, 5));
    EXPECT_TRUE(connected(points, 3, 4));
}

// The main road has points at x = 0, 10 and 20, so the side road's end at x = 5 is about 5 m from
// the nearest one, far outside the radius of 1. Only its distance to the line between the points,
// 0.5 m, can join it.
TEST(RoadGraphBuilder, ARoadEndingOnAnotherRoadsSideIsJoined) {
    // The side road ends 0.5 m from the middle of a 10 m step of the main road.
    const auto points = build({road({{0, 0, 0}, {20, 0, 0}}), road({{5, 0, 30}, {5, 0, 0.5f}})});
    EXPECT_TRUE(connected(points, static_cast<int32_t>(points.size()) - 1, 0));
    EXPECT_TRUE(connected(points, 0, static_cast<int32_t>(points.size()) - 1));
}

TEST(RoadGraphBuilder, ABridgeDoesNotJoinTheRoadBelow) {
    const auto points =
        build({road({{-10, 0, 0}, {0, 0, 0}, {10, 0, 0}}), road({{0, 8, -10}, {0, 8, 0}, {0, 8, 10}})});
    // The middle vertices agree in x and z but lie 8 m apart in height. If height were ignored
    // they would merge and leave five points.
    EXPECT_EQ(points.size(), 6u);
    EXPECT_FALSE(connected(points, 0, 3));
}

TEST(RoadGraphBuilder, BadNetworksAreReportedWithTheRoadAndPoint) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Roads and points are counted from 0 in the messages, and the name passed to parse() leads
    // each text. The limits are tested too: a junctionRadius equal to the spacing is already
    // refused, and 2e7 m is 20000 km, twice the allowed range.
    const Case cases[] = {
        {R"({"roads":[{"name":"BR-1","points":[[0,0,0],[1,0]]}]})",
         "r.json: road 0 (\"BR-1\"): point 1: must be an array of 3 numbers"},
        {R"({"roads":[{"points":[[0,0,0]]}]})", "r.json: road 0: needs at least 2 points"},
        {R"({"roads":[{"points":[[0,0,0],[1,0,0]],"lanes":2}]})", "r.json: road 0: unknown field \"lanes\""},
        {R"({"roads":[{"points":[[0,0,0],[1,0,0]],"oneWay":1}]})",
         "r.json: road 0: \"oneWay\" must be true or false"},
        {R"({"roads":[{"points":[[0,0,0],[1,0,0]],"weight":1.5}]})",
         "r.json: road 0: \"weight\" must be a 32-bit integer"},
        {R"({"roads":[{"points":[[0,0,0],[1,0,2e7]]}]})",
         "r.json: road 0: point 1: coordinates must be finite and within ±10000 km"},
        {R"({"spacing":5,"junctionRadius":5,"roads":[]})",
         "r.json: junctionRadius must be smaller than spacing, or whole roads would merge into one point"},
        {R"({"spacing":0,"roads":[]})", "r.json: spacing must be between 0.100000 and 100000.000000 metres"},
        {R"({"roads":{}})", "r.json: \"roads\" must be an array"},
        {R"({"spacing":"10"})", "r.json: \"spacing\" must be a number of metres"},
    };
    for (const Case& c : cases) EXPECT_EQ(RoadGraphBuilder::parse(c.text, "r.json").error, c.error) << c.text;

    // Built in code because the limit on points is reported by build(), not parse(). The ends lie
    // within the 10000 km range, but 18000 km in steps of 0.1 m would need about 180 million
    // points. The radius is 0 so that it stays below the small spacing.
    RoadNetwork huge;
    huge.spacing = 0.1f;
    huge.junctionRadius = 0;
    huge.roads = {road({{-9e6f, 0, 0}, {9e6f, 0, 0}})};
    EXPECT_EQ(RoadGraphBuilder::build(huge).error,
              "the roads would make more than 20000000 points; use a larger spacing");
}

TEST(RoadGraphBuilder, ParsedDefaults) {
    const RoadNetworkResult r =
        RoadGraphBuilder::parse(R"({"roads":[{"points":[[0,0,0],[0,0,30]]}]})", "r.json");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.network.spacing, 10.0f);
    EXPECT_EQ(r.network.junctionRadius, 1.0f);
    EXPECT_FALSE(r.network.roads[0].oneWay);
    // The defaults also have to work in a build: 30 m at the default spacing of 10 makes three
    // steps and four points.
    EXPECT_EQ(RoadGraphBuilder::build(r.network).points.size(), 4u);
}

}  // namespace
}  // namespace game

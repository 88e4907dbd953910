#include "game/world/RouteGuide.h"

#include <gtest/gtest.h>

#include "GraphFixtures.h"

namespace game {
namespace {

using Route = std::vector<int32_t>;
using engine::Vector3;

// A road of six points along +z, 10 m apart; the vehicle drives it towards z = 50.
class RouteGuideTest : public ::testing::Test {
  protected:
    RouteGuideTest() : graph(testing::straightRoad(6, 10)) { guide.prepare(); }

    // A frame with the vehicle (and its minimap icon) at `z`, heading +z or -z.
    GuidanceUpdate frame(float z, float dt = 0.1f, bool forward = true) {
        GuidanceInput in;
        in.origem = {0, 0, z};
        in.destino = destination;
        in.iconPosition = in.origem;
        in.iconForward = forward ? Vector3::forward() : Vector3::back();
        in.deltaTime = dt;
        return guide.update(graph, in);
    }

    RoadGraph graph;
    RouteGuide guide;
    Vector3 destination{0, 0, 52};
};

TEST_F(RouteGuideTest, SwitchingOnSearchesBetweenTheNearestPointsAndDraws) {
    const GuidanceUpdate on = guide.LigarGPS(graph, {1, 0, 1}, destination);
    EXPECT_TRUE(guide.gpsAtivado);
    EXPECT_TRUE(on.enableLines);
    EXPECT_EQ(guide.rota, (Route{0, 1, 2, 3, 4, 5}));
    ASSERT_TRUE(on.redraw);
    EXPECT_EQ(on.routePositions.size(), 6u);
    EXPECT_EQ(on.routePositions[5], Vector3(0, 0, 50));
}

TEST_F(RouteGuideTest, PassedPointsAreDroppedWhenTheNearestPointIsBehind) {
    guide.LigarGPS(graph, {0, 0, 0}, destination);
    // Nearest is point 1, behind the heading: no re-plan although it is not the first route point.
    const GuidanceUpdate u = frame(12);
    EXPECT_TRUE(u.playerLine);
    EXPECT_EQ(u.playerLineTo, Vector3(0, 0, 0));
    EXPECT_FALSE(u.replanned);
    EXPECT_TRUE(u.droppedNode);
    EXPECT_EQ(guide.rota, (Route{1, 2, 3, 4, 5}));
    ASSERT_TRUE(u.redraw);
    EXPECT_EQ(u.routePositions.size(), 5u);
}

TEST_F(RouteGuideTest, RePlansOnlyWhenTheNearestPointIsAheadAndDifferent) {
    guide.LigarGPS(graph, {0, 0, 0}, destination);
    // Beside the road nearest point 2, with the route still starting at point 0; only the heading
    // differs between the two frames.
    GuidanceInput in;
    in.origem = in.iconPosition = {8, 0, 18};
    in.destino = destination;
    in.deltaTime = 0.1f;
    in.iconForward = Vector3::right();
    GuidanceUpdate u = guide.update(graph, in);
    EXPECT_FALSE(u.replanned);
    EXPECT_FALSE(u.droppedNode);
    EXPECT_EQ(guide.rota, (Route{0, 1, 2, 3, 4, 5}));

    in.iconForward = Vector3::left();
    u = guide.update(graph, in);
    EXPECT_TRUE(u.replanned);
    EXPECT_EQ(guide.rota, (Route{2, 3, 4, 5}));
    EXPECT_TRUE(u.redraw);

    // Ahead, but already the first route point: nothing to re-plan.
    u = guide.update(graph, in);
    EXPECT_FALSE(u.replanned);
}

TEST_F(RouteGuideTest, ChecksRunOnlyEveryPeriod) {
    guide.LigarGPS(graph, {0, 0, 0}, destination);
    EXPECT_FALSE(frame(12, 0.05f).droppedNode);
    EXPECT_FLOAT_EQ(guide.tempo, 0.05f);
    EXPECT_TRUE(frame(12, 0.05f).droppedNode);
    EXPECT_EQ(guide.tempo, 0.0f);
}

TEST_F(RouteGuideTest, ArrivalOnlyOnceTheRouteIsDownToOnePoint) {
    guide.LigarGPS(graph, {0, 0, 0}, destination);
    guide.rota = {4, 5};
    // At the destination with two points left: guidance stays on; the pass check drops point 4.
    GuidanceUpdate u = frame(50);
    EXPECT_FALSE(u.arrived);
    EXPECT_TRUE(guide.gpsAtivado);
    EXPECT_EQ(guide.rota, Route{5});
    EXPECT_EQ(u.routePositions.size(), 1u);

    // Outside the 20 m radius nothing happens; inside, guidance switches itself off.
    EXPECT_FALSE(frame(31).arrived);
    u = frame(33);
    EXPECT_TRUE(u.arrived);
    EXPECT_FALSE(guide.gpsAtivado);
    EXPECT_FALSE(frame(50).playerLine) << "guidance off does nothing";
}

TEST_F(RouteGuideTest, SameStartAndDestinationGivesOnePointAndNoDrawing) {
    const GuidanceUpdate on = guide.LigarGPS(graph, {0, 0, 49}, destination);
    EXPECT_EQ(guide.rota, Route{5});
    EXPECT_FALSE(on.redraw);
    EXPECT_TRUE(frame(49).arrived);
}

TEST_F(RouteGuideTest, NoPathLeavesNothingToFollow) {
    graph = RoadGraph({testing::pt(0, 0, 0, {}), testing::pt(0, 0, 50, {})});
    guide.rota = {1, 0};
    const GuidanceUpdate on = guide.LigarGPS(graph, {0, 0, 0}, destination);
    EXPECT_TRUE(guide.gpsAtivado);
    EXPECT_TRUE(guide.rota.empty());
    EXPECT_TRUE(on.redraw);
    EXPECT_TRUE(on.routePositions.empty());
    const GuidanceUpdate u = frame(50);
    EXPECT_FALSE(u.playerLine);
    EXPECT_FALSE(u.arrived);
    EXPECT_EQ(guide.tempo, 0.0f);
}

TEST_F(RouteGuideTest, AFailedRePlanKeepsTheRoute) {
    // Point 6 is a one-way spur off point 1 leading nowhere, just ahead of the vehicle.
    std::vector<Point> points = testing::straightRoad(6, 10);
    points[1].neighbours.push_back(6);
    points.push_back(testing::pt(3, 0, 16, {}));
    graph = RoadGraph(points);
    guide.LigarGPS(graph, {0, 0, 0}, destination);
    guide.rota = {1, 2, 3, 4, 5};
    GuidanceInput in;
    in.origem = in.iconPosition = {3, 0, 15};
    in.destino = destination;
    in.deltaTime = 0.1f;
    const GuidanceUpdate u = guide.update(graph, in);
    EXPECT_FALSE(u.replanned);
    EXPECT_FALSE(u.redraw);
    EXPECT_EQ(guide.rota, (Route{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace game

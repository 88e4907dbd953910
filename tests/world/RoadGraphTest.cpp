#include "game/world/RoadGraph.h"

#include <gtest/gtest.h>

#include "GraphFixtures.h"

namespace game {
namespace {

using testing::pt;
using Route = std::vector<int32_t>;

TEST(RoadGraphCost, SquaredDistanceTruncatedAndSaturated) {
    struct Case {
        engine::Vector3 a, b;
        int32_t expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {3, 4, 0}, 25},
        {{0, 0, 0}, {1.5f, 0, 0}, 2},            // 2.25 truncates towards zero
        {{0, 0, 0}, {0, 0, 46340}, 2147395584},  // just fits
        {{0, 0, 0}, {0, 0, 46341}, 2147483647},  // 2147488281 saturates
        {{-40000, 0, 0}, {40000, 0, 0}, 2147483647},
    };
    for (const Case& c : cases) {
        RoadGraph g({pt(c.a.x, c.a.y, c.a.z, {}), pt(c.b.x, c.b.y, c.b.z, {})});
        EXPECT_EQ(g.CalcularDistancia(0, 1), c.expected) << c.b.x << "," << c.b.z;
    }
}

TEST(RoadGraphNearest, TiesGoToTheLowestIndexAndEmptyHasNone) {
    RoadGraph g({pt(5, 0, 0, {}), pt(-1, 0, 0, {}), pt(1, 0, 0, {}), pt(0, 0, 1, {})});
    EXPECT_EQ(g.FindNearestPoint({0, 0, 0}), 1);
    EXPECT_EQ(g.FindNearestPoint({4, 0, 0}), 0);
    EXPECT_EQ(RoadGraph().FindNearestPoint({0, 0, 0}), -1);
    // A position no point is finitely near gives no point, as a scan from the largest float would.
    EXPECT_EQ(g.FindNearestPoint({3e38f, 0, 0}), -1);
}

// A diamond S -> {A, B} -> D with equal costs both ways; B has the lower index, A is opened first.
std::vector<Point> diamond(int32_t weightOfA = 0) {
    return {pt(0, 0, 0, {2, 1}), pt(1, 0, -1, {3}), pt(1, 0, 1, {3}, weightOfA), pt(2, 0, 0, {})};
}

TEST(RoadGraphSearch, EqualCostsExpandTheEarliestOpenedNode) {
    RoadGraph g(diamond());
    Route route;
    ASSERT_TRUE(g.FindRoute(0, 3, route));
    EXPECT_EQ(route, (Route{0, 2, 3}));
}

TEST(RoadGraphSearch, WeightDelaysExpansionButAddsNoCost) {
    RoadGraph g(diamond(1000));
    Route route;
    ASSERT_TRUE(g.FindRoute(0, 3, route));
    EXPECT_EQ(route, (Route{0, 1, 3}));

    // The only way passes the heavy node; its weight is not in the path cost.
    RoadGraph only({pt(0, 0, 0, {1}), pt(3, 0, 0, {2}, 1000000), pt(5, 0, 0, {})});
    ASSERT_TRUE(only.FindRoute(0, 2, route));
    EXPECT_EQ(route, (Route{0, 1, 2}));
    EXPECT_EQ(only.pontos()[2].gCost, 9 + 4);
    EXPECT_EQ(only.pontos()[1].fCost(), 9 + 4 + 1000000);
}

TEST(RoadGraphSearch, OneWayEdgesAreFollowedOnlyForwards) {
    RoadGraph g({pt(0, 0, 0, {1}), pt(10, 0, 0, {})});
    Route route;
    ASSERT_TRUE(g.FindRoute(0, 1, route));
    EXPECT_EQ(route, (Route{0, 1}));
    route = {7, 7};
    EXPECT_FALSE(g.FindRoute(1, 0, route));
    EXPECT_EQ(route, (Route{7, 7})) << "a failed search leaves the route as it was";
}

TEST(RoadGraphSearch, UnreachableSameNodeAndBadIndices) {
    RoadGraph g({pt(0, 0, 0, {1}), pt(1, 0, 0, {0}), pt(5, 0, 0, {})});
    Route route{1};
    EXPECT_FALSE(g.FindRoute(0, 2, route));
    EXPECT_EQ(route, Route{1});
    ASSERT_TRUE(g.FindRoute(2, 2, route));
    EXPECT_EQ(route, Route{2});
    EXPECT_FALSE(g.FindRoute(-1, 2, route));
    EXPECT_FALSE(g.FindRoute(0, 3, route));
    EXPECT_EQ(route, Route{2});
}

TEST(RoadGraphSearch, LongLegsNeitherOverflowNorHitTheSentinel) {
    // One saturated leg costs exactly 2147483647: still a route.
    RoadGraph far({pt(0, 0, 0, {1}), pt(50000, 0, 0, {})});
    Route route;
    ASSERT_TRUE(far.FindRoute(0, 1, route));
    EXPECT_EQ(route, (Route{0, 1}));

    // Via A the legs sum to 4e9 (which wraps negative in 32 bits); via B to 1.8e9.
    RoadGraph g(
        {pt(0, 0, 0, {1, 2}), pt(30000, 0, 33166.25f, {3}), pt(30000, 0, 0, {3}), pt(60000, 0, 0, {})});
    ASSERT_TRUE(g.FindRoute(0, 3, route));
    EXPECT_EQ(route, (Route{0, 2, 3}));
    EXPECT_EQ(g.routeCost(route), 1800000000LL);
    EXPECT_EQ(g.pontos()[3].gCost, 1800000000LL);
}

TEST(RoadGraphSearch, StateIsResetBetweenSearches) {
    RoadGraph g(testing::straightRoad(6, 10));
    Route route;
    ASSERT_TRUE(g.FindRoute(0, 5, route));
    ASSERT_TRUE(g.FindRoute(5, 3, route));
    EXPECT_EQ(route, (Route{5, 4, 3}));
    EXPECT_EQ(g.pontos()[0].gCost, Ponto::InfiniteCost) << "not reached by the latest search";
    EXPECT_EQ(g.pontos()[0].origem, -1);
    EXPECT_EQ(g.RetornarCaminho(3), (Route{5, 4, 3}));
}

TEST(RoadGraphCheck, NamesThePointAtFault) {
    EXPECT_EQ(RoadGraph::checkPoints({pt(0, 0, 0, {1}), pt(1, 0, 0, {})}), "");
    EXPECT_EQ(RoadGraph::checkPoints({pt(0, 0, 0, {1}), pt(1, 0, 0, {2})}),
              "point 1: neighbour 2 is out of range (the graph has 2 points)");
    // Built anyway, the bad neighbour is left out rather than followed.
    RoadGraph g({pt(0, 0, 0, {1, -4}), pt(1, 0, 0, {2})});
    EXPECT_EQ(g.pontos()[0].Destinos, (Route{1}));
    EXPECT_TRUE(g.pontos()[1].Destinos.empty());
}

}  // namespace
}  // namespace game

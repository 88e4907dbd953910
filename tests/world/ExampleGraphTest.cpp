// The example road graph of the test track: the GPS finds its way from the truck's start to the
// places off the straight, over the junctions the graph builder made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "WorldTestSupport.h"

namespace world_test {
namespace {

using engine::Vector3;

using ExampleGraphTest = WorldFixture;

TEST_F(ExampleGraphTest, RoutesFromTheStartReachTheRampTopAndTheDirtPatch) {
    std::filesystem::create_directories(content.file("gps"));
    std::filesystem::copy_file(std::string(RODOVIA_SOURCE_DIR) + "/content/gps/testtrack.json",
                               content.file("gps/testtrack.json"));
    loadRoad(R"("graphFile":"gps/testtrack.json")");
    game::GPS* g = gps();
    ASSERT_TRUE(g->ready());
    placeTruck({0, 0.05f, 0});

    struct Case {
        Vector3 destination;
        Vector3 via;  // a junction the route must pass
    };
    const Case cases[] = {
        {{-60, 14.834f, 198.894f}, {-60, 0, 50}},
        {{300, 0, 0}, {110, 0, 100}},
        {{0, 0, 2400}, {0, 0, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination.x);
        obj("Dest")->transform().setPosition(c.destination);
        g->LigarGPS(obj("Truck"), obj("Dest"));
        const auto& rota = g->guide().rota;
        ASSERT_GE(rota.size(), 2u);
        std::vector<Vector3> at = g->graph().positionsOf(rota);
        EXPECT_LT((at.back() - c.destination).magnitude(), 1e-3f);
        EXPECT_LT(at.front().magnitude(), 20.0f);
        EXPECT_NE(std::find(at.begin(), at.end(), c.via), at.end());
        for (size_t i = 1; i < at.size(); ++i) EXPECT_LE((at[i] - at[i - 1]).magnitude(), 20.01f) << i;
        EXPECT_EQ(strip("LineRenderer")->positions, at);
    }
}

}  // namespace
}  // namespace world_test

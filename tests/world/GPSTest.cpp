// The GPS component in a live scene: switching on, drawing, re-planning, dropping passed points,
// arrival, the minimap icon, and graphs from files and from authoring children.
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/input/Button.h"
#include "game/world/AtivarGPS.h"
#include "game/world/PointEdit.h"
#include "game/world/RouteDrawer.h"

namespace world_test {
namespace {

using engine::Vector3;
using Route = std::vector<int32_t>;

using GPSTest = WorldFixture;

// Checks the strips as set up by loading, then guidance in two stages: LigarGPS plans and draws
// the route at once, while the strip from the truck to the route is brought up to date by the next
// frame.
TEST_F(GPSTest, SwitchingOnDrawsTheRouteOnFlatStripsOnLayerEight) {
    loadRoad();
    game::GPS* g = gps();
    ASSERT_TRUE(g->ready());
    EXPECT_FALSE(g->mostrarGizmos);
    // The arrival distance is kept squared: 20 m * 20 m = 400.
    EXPECT_FLOAT_EQ(g->guide().distanciadestinosqr, 400.0f);

    engine::LineRenderer* route = strip("LineRenderer");
    engine::LineRenderer* player = strip("LineRenderer2");
    ASSERT_TRUE(route && player);
    // The drawer and the GPS share one renderer, so what the drawer writes is what these tests
    // read from the strip.
    EXPECT_EQ(g->GetComponent<game::RouteDrawer>()->line, route);
    EXPECT_FALSE(route->enabled()) << "nothing is drawn before guidance is switched on";
    for (engine::LineRenderer* s : {route, player}) {
        EXPECT_EQ(s->gameObject()->layer(), 8);
        // The quarter turn about x makes the strip's z axis vertical, and TransformZ alignment
        // faces the ribbon along that axis, so it lies flat on the ground.
        Vector3 e = s->transform().eulerAngles();
        EXPECT_NEAR(e.x, 90, 1e-3);
        EXPECT_NEAR(e.y, 0, 1e-3);
        EXPECT_NEAR(e.z, 0, 1e-3);
        EXPECT_EQ(s->alignment, engine::LineAlignment::TransformZ);
        EXPECT_EQ(s->numCornerVertices, 4);
        EXPECT_EQ(s->numCapVertices, 4);
        EXPECT_FALSE(s->castShadows);
        // Fatal, since the samples need a curve with keys. Sampling the middle as well as both
        // ends shows the width does not bulge between them.
        ASSERT_EQ(s->widthCurve.keys.size(), 2u);
        EXPECT_FLOAT_EQ(s->widthCurve.Evaluate(0), 2);
        EXPECT_FLOAT_EQ(s->widthCurve.Evaluate(0.5f), 2);
        EXPECT_FLOAT_EQ(s->widthCurve.Evaluate(1), 2);
    }
    EXPECT_EQ(player->positionCount(), 2);

    g->LigarGPS(obj("Truck"), obj("Dest"));
    EXPECT_TRUE(g->guide().gpsAtivado);
    EXPECT_EQ(g->guide().rota, (Route{0, 1, 2, 3}));
    EXPECT_EQ(g->origemT, &obj("Truck")->transform());
    EXPECT_EQ(g->destinoT, &obj("Dest")->transform());
    EXPECT_TRUE(route->enabled());
    EXPECT_TRUE(player->enabled());
    // No frame has run since LigarGPS, so the positions must have been written by the call itself.
    EXPECT_EQ(route->positions, (std::vector<Vector3>{{0, 0, 0}, {0, 0, 50}, {0, 0, 100}, {0, 0, 150}}));

    frames(1);
    // The two positions are the truck at z = -5 and the first point of the route at z = 0.
    EXPECT_EQ(player->positions, (std::vector<Vector3>{{0, 0, -5}, {0, 0, 0}}));
}

// The icon takes the truck's position minus that of the Gps object: x is 3 - 10 = -7, while y and
// z stay as they are because the Gps is moved only along x. The heading is passed on unchanged.
TEST_F(GPSTest, ThePlayerIconFollowsTheVehicleRelativeToTheGpsObjectEvenWithGuidanceOff) {
    loadRoad();
    obj("Gps")->transform().setPosition({10, 0, 0});
    placeTruck({3, 1, 40}, Vector3{1, 0, 1}.normalized());
    frames(1);
    auto& icon = obj("Icon")->transform();
    EXPECT_FALSE(gps()->guide().gpsAtivado);
    EXPECT_NEAR((icon.position() - Vector3{-7, 1, 40}).magnitude(), 0, 1e-4);
    EXPECT_NEAR((icon.forward() - Vector3{1, 0, 1}.normalized()).magnitude(), 0, 1e-4);
}

TEST_F(GPSTest, RePlansOnlyEveryPeriodAndOnlyWhenTheNearestPointIsAhead) {
    loadRoad();
    game::GPS* g = gps();
    g->LigarGPS(obj("Truck"), obj("Dest"));

    // Heading for point 2, which lies ahead: re-planned from there, but not before 0.1 s have passed.
    placeTruck({0, 0, 95});
    frames(5);
    // At z = 95 the truck is 45 m from point 1, less than the 50 m from point 0 to point 1, so
    // point 0 already counts as passed. The full route shows that dropping points waits for the
    // period too.
    EXPECT_EQ(g->guide().rota, (Route{0, 1, 2, 3}));
    frames(3);
    // The nearest point is 2, 5 m ahead at z = 100, so the new plan starts there and not at the
    // old first point.
    EXPECT_EQ(g->guide().rota, (Route{2, 3}));
    EXPECT_EQ(strip("LineRenderer")->positions, (std::vector<Vector3>{{0, 0, 100}, {0, 0, 150}}));
}

TEST_F(GPSTest, WithTheNearestPointBehindNoRePlanHappensButPassedPointsAreDropped) {
    loadRoad();
    game::GPS* g = gps();
    g->LigarGPS(obj("Truck"), obj("Dest"));
    // Nearest is point 1 (20 m), but the truck faces away from it.
    placeTruck({0, 0, 30}, {0, 0, -1});
    frames(8);
    // From z = 30 point 1 is 20 m away, while points 0 and 1 are 50 m apart, so point 0 goes. A
    // re-plan would have given the same list here, which is why the truck is turned round.
    EXPECT_EQ(g->guide().rota, (Route{1, 2, 3}))
        << "point 0 is passed: the truck is nearer point 1 than point 0 is";
    EXPECT_EQ(strip("LineRenderer")->positions, (std::vector<Vector3>{{0, 0, 50}, {0, 0, 100}, {0, 0, 150}}));
    // Further frames drop nothing more: point 2 is farther from the truck than from point 1.
    frames(12);
    // Point 2 is 70 m from the truck and 50 m from point 1, so point 1 stays however many periods
    // pass.
    EXPECT_EQ(g->guide().rota, (Route{1, 2, 3}));
}

TEST_F(GPSTest, ArrivalIsOnlyCheckedOnceTheRouteIsDownToOnePoint) {
    loadRoad();
    game::GPS* g = gps();
    g->LigarGPS(obj("Truck"), obj("Dest"));
    // At the destination with four points left: guidance stays on.
    placeTruck({0, 0, 150});
    // Standing on point 3, the truck has no nearest point ahead to re-plan from. It is also 100 m
    // from point 1, farther than the 50 m between points 0 and 1, so nothing is dropped and the
    // route never gets down to one point.
    frames(20);
    EXPECT_TRUE(g->guide().gpsAtivado);
    EXPECT_EQ(g->guide().rota.size(), 4u);

    // Driving the road from the start: the route shrinks to the last point and guidance ends in range.
    placeTruck({0, 0, -5});
    float z = -5;
    // The limit of 200 ends the loop if guidance never switches off; the checks below then fail
    // instead of the test hanging.
    while (g->guide().gpsAtivado && z < 200) {
        z += 0.5f;
        placeTruck({0, 0, z});
        frames(1);
    }
    EXPECT_FALSE(g->guide().gpsAtivado);
    EXPECT_GT(z, 130.0f);
    // With steps of 0.5 m the only position between the two limits is 130.5. At exactly 130 the
    // squared distance is 400, which is not yet in range, and the upper limit leaves no room for
    // waiting several frames before arrival is noticed.
    EXPECT_LT(z, 131.0f) << "switched off as soon as the truck came within 20 m";
    // Arrival hides both strips but leaves the last point in the route.
    EXPECT_EQ(g->guide().rota, (Route{3}));
    EXPECT_FALSE(strip("LineRenderer")->enabled());
    EXPECT_FALSE(strip("LineRenderer2")->enabled());
}

// Point 0 lists point 1 but not the other way round, so the same pair of places has a route in one
// direction and none in the other.
TEST_F(GPSTest, AOneWayRoadLeadsOneWayOnlyAndNoRouteLeavesNothingToFollow) {
    loadRoad(R"("points":[{"position":[0,0,0],"neighbours":[1]},{"position":[0,0,50],"neighbours":[]}])");
    game::GPS* g = gps();
    obj("Dest")->transform().setPosition({0, 0, 50});
    g->LigarGPS(obj("Truck"), obj("Dest"));
    EXPECT_EQ(g->guide().rota, (Route{0, 1}));

    // Origin and destination are swapped while the first route is still being guided, so the old
    // route has to be cleared by a search that finds nothing.
    g->LigarGPS(obj("Dest"), obj("Truck"));
    EXPECT_TRUE(g->guide().rota.empty());
    EXPECT_EQ(strip("LineRenderer")->positionCount(), 0)
        << "the old route is not shown for a new destination";
    // Taken after the failed request. With a route to follow, this end of the strip would move
    // with the truck placed at z = 20.
    Vector3 before = strip("LineRenderer2")->GetPosition(0);
    placeTruck({0, 0, 20});
    frames(10);
    // A missing route empties the strip but does not switch guidance off.
    EXPECT_TRUE(g->guide().gpsAtivado);
    EXPECT_EQ(strip("LineRenderer2")->GetPosition(0), before) << "nothing is guided without a route";
}

TEST_F(GPSTest, ANodeWeightSteersTheSearchAwayFromThatNode) {
    // Two ways from 0 to 3: through 1 (heavily weighted) or through 2 (a slightly longer detour).
    loadRoad(R"("points":[
        {"position":[0,0,0],"neighbours":[1,2]},
        {"position":[0,0,50],"neighbours":[3],"weight":100000},
        {"position":[5,0,50],"neighbours":[3]},
        {"position":[0,0,100],"neighbours":[]}])");
    game::GPS* g = gps();
    obj("Dest")->transform().setPosition({0, 0, 100});
    g->LigarGPS(obj("Truck"), obj("Dest"));
    // Adding up CalcularDistancia for the legs gives 2500 + 2500 = 5000 through point 1 and 2525 +
    // 2525 = 5050 through point 2. Point 1 would win by a little, so it is the weight that
    // decides.
    EXPECT_EQ(g->guide().rota, (Route{0, 2, 3}));
    // The distance is squared and whole: 5 * 5 + 50 * 50 = 2525.
    EXPECT_EQ(g->CalcularDistancia(0, 2), 2525);
    // Picks the index with the lowest fCost among those given. It reads costs left in the points
    // by a search, so it has to come after LigarGPS.
    EXPECT_EQ(g->MenorFCost({1, 2}), 2) << "point 1 carries its weight in fCost";
}

// Follows the whole chain from a button press through the menu's AtivarGPS, with the object's name
// as argument, to the GPS component.
TEST_F(GPSTest, AButtonBoundToAtivarGpsGuidesThePlayerToTheNamedObject) {
    loadRoad(std::string("\"points\":") + kStraightRoad,
             R"(,{"name":"Menu","components":[{"type":"AtivarGPS","player":"Truck","gps":"Gps"}]},
               {"name":"IrDest","components":[{"type":"Button",
                 "onClick":[{"target":"Menu","call":"AtivarGPS.LigarGPS","args":["Dest"]}]}]})");
    obj("IrDest")->GetComponent<engine::Button>()->Press();
    game::GPS* g = gps();
    EXPECT_TRUE(g->guide().gpsAtivado);
    EXPECT_EQ(g->destinoT, &obj("Dest")->transform());
    EXPECT_EQ(g->guide().rota, (Route{0, 1, 2, 3}));
    // Loading the scene and resolving the button's binding must both pass without a warning.
    EXPECT_EQ(rt.log().count(engine::Log::Level::Warning), 0);
}

TEST_F(GPSTest, LoadsItsGraphFromAFileUnderTheContentFolder) {
    std::filesystem::create_directories(content.file("gps"));
    // Written before loadRoad, because the GPS reads its graph while the scene loads. The points
    // are the same as in the inline road, so the route must be the same too.
    content.write("gps/road.json", std::string("{\"points\":") + kStraightRoad + "}");
    loadRoad(R"("graphFile":"gps/road.json")");
    game::GPS* g = gps();
    ASSERT_TRUE(g->ready());
    EXPECT_EQ(g->points.size(), 4u);
    g->LigarGPS(obj("Truck"), obj("Dest"));
    EXPECT_EQ(g->guide().rota, (Route{0, 1, 2, 3}));
}

// Whatever the reason for refusing the graph, the outcome is the same: an error in the log, a
// component that is not ready and is disabled, and a LigarGPS that changes nothing.
TEST_F(GPSTest, ABadGraphIsReportedAndSwitchesTheGpsOff) {
    std::filesystem::create_directories(content.file("gps"));
    // The JSON breaks off inside a position, so it fails as syntax before any point is read.
    content.write("gps/broken.json", "{\"points\":[{\"position\":[0,0]");
    // fields goes into the GPS component's JSON; message need only occur somewhere in an error
    // entry.
    struct Case {
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {R"("graphFile":"gps/broken.json")", "broken.json"},
        {R"("graphFile":"gps/missing.json")", "missing.json"},
        {R"("graphFile":"../outside.json")", "must be a path inside the content folder"},
        {R"("graphFile":"/etc/passwd")", "must be a path inside the content folder"},
        {R"("points":[{"position":[0,0,0],"neighbours":[5]}])", "points: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Two of the cases expect the same text, so an entry left over from the one before would
        // satisfy the next.
        rt.log().clear();
        loadRoad(c.fields);
        game::GPS* g = gps();
        EXPECT_FALSE(g->ready());
        EXPECT_FALSE(g->enabled());
        EXPECT_TRUE(rt.log().contains(c.message, engine::Log::Level::Error));
        g->LigarGPS(obj("Truck"), obj("Dest"));
        EXPECT_FALSE(g->guide().gpsAtivado);
        // Frames must also run with a GPS that has no graph.
        frames(2);
    }
}

// Child order gives the indices: A is 0, B is 1 and C is 2. Because B names C before C has been
// reached, all children need their index before any neighbour path is turned into a number.
TEST_F(GPSTest, BuildsItsGraphFromPointEditChildrenInChildOrder) {
    // "B" lists "C", which comes after it: neighbours may point forward.
    load(R"({"name":"Gps","components":[{"type":"GPS"},{"type":"RouteDrawer"}],"children":[
        {"name":"A","components":[{"type":"PointEdit","position":[0,0,0],"neighbours":["Gps/B"]}]},
        {"name":"B","components":[{"type":"PointEdit","position":[0,0,50],"neighbours":["Gps/A","Gps/C"],
                                   "weight":7,"origin":"Gps/A"}]},
        {"name":"C","components":[{"type":"PointEdit","position":[0,0,100],"neighbours":["Gps/B"]}]}]},
        {"name":"Truck"},{"name":"Dest","position":[0,0,100]})");
    game::GPS* g = gps();
    ASSERT_TRUE(g->ready());
    ASSERT_EQ(g->points.size(), 3u);
    // "Gps/A" and "Gps/C" become 0 and 2, in the order they are listed.
    EXPECT_EQ(g->points[1].neighbours, (Route{0, 2}));
    EXPECT_EQ(g->points[1].weight, 7);
    EXPECT_EQ(g->points[1].origin, 0);
    EXPECT_EQ(g->points[2].position, (Vector3{0, 0, 100}));
    EXPECT_EQ(obj("Gps/C")->GetComponent<game::PointEdit>()->index, 2);
    g->LigarGPS(obj("Truck"), obj("Dest"));
    EXPECT_EQ(g->guide().rota, (Route{0, 1, 2}));
}

// One stray child makes the whole graph unusable instead of being skipped, and the message names
// it.
TEST_F(GPSTest, AChildThatIsNotARoadPointIsReported) {
    load(R"({"name":"Gps","components":[{"type":"GPS"}],"children":[
        {"name":"A","components":[{"type":"PointEdit"}]},{"name":"Sign"}]})");
    EXPECT_FALSE(gps()->ready());
    EXPECT_TRUE(rt.log().contains("\"Sign\") has no PointEdit", engine::Log::Level::Error));
}

}  // namespace
}  // namespace world_test

// The GPS on the test track's example road graph through the headless runner: a route starter
// switches guidance on 2 s into the run, and a bad graph file is reported without stopping the game.
#include <gtest/gtest.h>

#include "RunnerSupport.h"
#include "engine/core/Json.h"

namespace {

using nlohmann::json;

// Builds a throwaway content folder with one generated scene. The good graph is copied in every
// time, while graphFile decides which path the GPS component is given, so a test can point it at a
// file that does not exist. The caller removes the folder.
std::filesystem::path makeContent(const std::string& name, const std::string& graphFile) {
    auto dir = e2e::tempDir(name);
    std::filesystem::create_directories(dir / "scenes");
    // Both folders must exist first, since neither the copy nor the output stream creates them.
    std::filesystem::create_directories(dir / "gps");
    std::filesystem::copy_file(std::string(RODOVIA_SOURCE_DIR) + "/content/gps/testtrack.json",
                               dir / "gps/testtrack.json", std::filesystem::copy_options::overwrite_existing);
    // The components refer to other objects by name, and the tests' watch paths start with the
    // name Gps, so renaming an object means changing those strings too.
    json scene = {
        {"objects", json::array({
                        {{"name", "Gps"},
                         {"components", json::array({{{"type", "GPS"},
                                                      {"graphFile", graphFile},
                                                      {"playerReal", "Truck"},
                                                      {"playerIcone", "Icone"}},
                                                     {{"type", "RouteDrawer"}, {"larguraLinha", 4}}})}},
                        {{"name", "Truck"}, {"position", {0, 0.05, 0}}},
                        {{"name", "Icone"}, {"layer", 8}},
                        {{"name", "FimRampa"}, {"position", {-60, 14.834, 198.894}}},
                        {{"name", "GPSRampa"},
                         {"components", json::array({{{"type", "ExemploGPS"},
                                                      {"origem", "Truck"},
                                                      {"destino", "FimRampa"},
                                                      {"gps", "Gps"}}})}},
                    })}};
    // The temporary stream closes at the end of this statement, so the scene is fully written
    // before the runner reads it.
    std::ofstream(dir / "scenes/GpsDemo.json") << scene.dump(1);
    return dir;
}

TEST(GpsRunner, ARouteStarterSwitchesGuidanceOnAfterTwoSeconds) {
    auto dir = makeContent("gps_route", "gps/testtrack.json");
    auto r = e2e::run("--headless --content " + dir.string() +
                      " --scene GpsDemo --seconds 3 --watch Gps:GPS.gpsAtivado,Gps:GPS.rota --telemetry -");
    // Removed before any check, because a failed ASSERT or a skip would leave the test early; what
    // follows needs just the captured output.
    std::filesystem::remove_all(dir);
    // Both the exit code and the message must match, so another failure with code 2 still fails
    // the test.
    if (r.code == 2 && r.out.find("unknown component type \"GPS\"") != std::string::npos)
        GTEST_SKIP() << "this build's game registry has no world components";
    ASSERT_EQ(r.code, 0) << r.out;
    std::istringstream lines(r.out);
    std::string line;
    int frames = 0;
    double switchedOnAt = -1;
    json route;
    while (std::getline(lines, line)) {
        if (!line.starts_with("{")) continue;
        json j = json::parse(line);
        ++frames;
        // Takes the first line with guidance on and the route from that same line. If it never
        // comes on, the time stays at -1 and the lower bound below fails.
        if (switchedOnAt < 0 && j["values"]["Gps:GPS.gpsAtivado"] == true) {
            switchedOnAt = j["t"].get<double>();
            route = j["values"]["Gps:GPS.rota"];
        }
    }
    // Guards against a run that wrote too little telemetry to judge the timing by.
    ASSERT_GT(frames, 100);
    EXPECT_GE(switchedOnAt, 2.0 - 1e-6);
    EXPECT_LT(switchedOnAt, 2.05);
    // The route is still null when guidance never came on, so its type is checked before its size.
    ASSERT_TRUE(route.is_array());
    EXPECT_GT(route.size(), 10u) << "from the start on the straight to the top of the ramp";
}

TEST(GpsRunner, ABadGraphFileIsReportedAndTheRunGoesOn) {
    // makeContent never creates gps/missing.json, so the component is pointed at a file that is
    // not there.
    auto dir = makeContent("gps_bad", "gps/missing.json");
    auto r = e2e::run("--headless --content " + dir.string() + " --scene GpsDemo --seconds 3");
    std::filesystem::remove_all(dir);
    if (r.code == 2 && r.out.find("unknown component type \"GPS\"") != std::string::npos)
        GTEST_SKIP() << "this build's game registry has no world components";
    // Either code is accepted because the exit status is not the point here: the output must name
    // the file and say that something was switched off.
    EXPECT_TRUE(r.code == 0 || r.code == 1) << r.out;
    EXPECT_NE(r.out.find("missing.json"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("switched off"), std::string::npos) << r.out;
}

}  // namespace

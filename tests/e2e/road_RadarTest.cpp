// A speed camera end to end through the headless runner, on the small RadarTeste scene (a straight with one
// camera):
// the player's truck runs past the 40 km/h camera at full throttle; the camera flashes, shows its fine and
// the fine is in the store the run wrote — "Multas" 1, the balance 2000 down.
#include <gtest/gtest.h>

#include "RunnerSupport.h"
#include "engine/core/Json.h"
#include "engine/store/PrefStore.h"

namespace {

using nlohmann::json;

TEST(RoadE2E, SpeedingPastACameraIsFinedOnceAndStored) {
    const auto dir = e2e::tempDir("radar");
    const std::string script = (dir / "drive.json").string();
    std::ofstream(script) << json::array({{{"t", 0.5}, {"axis", "Vertical"}, {"value", 1}}}).dump();
    const std::string telemetry = (dir / "run.jsonl").string();
    e2e::Result r =
        e2e::run("--headless --scene RadarTeste --seconds 24 --prefs " + dir.string() + " --input " + script +
                 " --watch Truck:RodoVehicleController.KMh,Truck:Transform.position,"
                 "Radar/Multado:GameObject.activeSelf,Radar/Multado/Flash:Light.intensity"
                 " --telemetry " +
                 telemetry);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;

    double finedAt = -1, speedAtFine = 0, brightest = 0, lastZ = 0;
    std::ifstream lines(telemetry);
    for (std::string line; std::getline(lines, line);) {
        const json j = json::parse(line);
        const json& v = j["values"];
        if (finedAt < 0 && v["Radar/Multado:GameObject.activeSelf"] == true) {
            finedAt = j["t"].get<double>();
            speedAtFine = v["Truck:RodoVehicleController.KMh"].get<double>();
        }
        brightest = std::max(brightest, v["Radar/Multado/Flash:Light.intensity"].get<double>());
        lastZ = v["Truck:Transform.position"][2].get<double>();
    }
    ASSERT_GT(finedAt, 0) << "the camera never showed its fine";
    EXPECT_GT(speedAtFine, 40.0) << "fined at " << speedAtFine << " km/h";
    EXPECT_GT(brightest, 1.0) << "the flash fired";
    EXPECT_GT(lastZ, 160.0) << "the truck drove on past the camera";

    auto store = engine::PrefStore::open((dir / engine::kPrefStoreFileName).string());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("Multas"), 1);
    EXPECT_FLOAT_EQ(store->getFloat("Dinheiro"), -2000.0f);
    std::printf("fined at %.2f s of the run at %.1f km/h\n", finedAt, speedAtFine);
}

}  // namespace

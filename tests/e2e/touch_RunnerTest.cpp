// The touch scenario through the headless runner: the player starts on foot, walks to the truck's door with
// the walker's move joystick, gets in with the enter/exit button, drives over 100 m with the arrow buttons,
// brakes to a stop and gets out again at a free door.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

#include "RunnerSupport.h"
#include "engine/core/Json.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct Sample {
    double t = 0, kmh = 0, truckZ = 0;
    std::string state;
    bool onFoot = false;
    double px = 0, pz = 0;
};

TEST(TouchRunner, WalkEnterDriveStopLeave) {
    auto dir = e2e::tempDir("touch_walkdrive");
    const fs::path source(RODOVIA_SOURCE_DIR);
    fs::create_directories(dir / "scenes");
    fs::copy(source / "content" / "templates", dir / "templates", fs::copy_options::recursive);
    fs::copy_file(source / "tests" / "scene" / "scenes" / "touch_WalkDrive.json",
                  dir / "scenes" / "touch_WalkDrive.json");
    const std::string up = "MainControl/Canvas/Default/RodoButtonUp";
    const std::string down = "MainControl/Canvas/Default/RodoButtonDown";
    const std::string enterExit = "MainControl/Canvas/Default/EnterExit";
    const json script = json::array({
        {{"t", 0.5}, {"pointer", 0}, {"phase", "down"}, {"at", "Player/Camera/Canvas/JoystickMFPS"}},
        {{"t", 0.6}, {"pointer", 0}, {"phase", "move"}, {"x", 180}, {"y", 330}},  // stick pushed forward
        {{"t", 3.0}, {"pointer", 0}, {"phase", "up"}, {"x", 180}, {"y", 330}},
        {{"t", 3.5}, {"press", enterExit}},
        {{"t", 4.5}, {"pointer", 1}, {"phase", "down"}, {"at", up}},
        {{"t", 18.0}, {"pointer", 1}, {"phase", "up"}, {"at", up}},
        {{"t", 18.1}, {"pointer", 1}, {"phase", "down"}, {"at", down}},
        {{"t", 21.5}, {"pointer", 1}, {"phase", "up"}, {"at", down}},
        {{"t", 23.0}, {"press", enterExit}},
    });
    std::ofstream(dir / "input.json") << script.dump();
    auto r =
        e2e::run("--headless --content " + dir.string() +
                 " --scene touch_WalkDrive --seconds 26 --seed 1 --input " + (dir / "input.json").string() +
                 " --watch Truck:RodoVehicleController.KMh,Truck:RodoVehicleController._vehicleState,"
                 "Truck:Transform.position,Player:GameObject.activeSelf,Player:Transform.position"
                 " --telemetry " +
                 (dir / "out.jsonl").string());
    ASSERT_EQ(r.code, 0) << r.out;
    std::vector<Sample> samples;
    std::istringstream lines(e2e::readFile(dir / "out.jsonl"));
    std::string line;
    while (std::getline(lines, line)) {
        json j = json::parse(line);
        const json& v = j["values"];
        Sample s;
        s.t = j["t"].get<double>();
        s.kmh = v["Truck:RodoVehicleController.KMh"].get<double>();
        s.state = v["Truck:RodoVehicleController._vehicleState"].get<std::string>();
        s.truckZ = v["Truck:Transform.position"][2].get<double>();
        s.onFoot = v["Player:GameObject.activeSelf"].get<bool>();
        s.px = v["Player:Transform.position"][0].get<double>();
        s.pz = v["Player:Transform.position"][2].get<double>();
        samples.push_back(s);
    }
    fs::remove_all(dir);
    ASSERT_FALSE(samples.empty());
    auto at = [&](double t) -> const Sample& {
        for (const Sample& s : samples)
            if (s.t >= t - 1e-9) return s;
        return samples.back();
    };

    // On foot, walking forward at 3 m/s towards the left door (at z 2.9).
    EXPECT_TRUE(at(0.2).onFoot);
    EXPECT_EQ(at(0.2).state, "isNull");
    EXPECT_NEAR(at(3.0).pz - at(1.0).pz, 6.0, 0.3);
    // In, with the truck standing where it was.
    EXPECT_FALSE(at(3.6).onFoot);
    EXPECT_EQ(at(3.6).state, "isPlayer");
    const double startZ = at(3.6).truckZ;
    // The throttle button pulls away; over 100 m by the time it is let go.
    EXPECT_GT(at(18.0).truckZ - startZ, 100.0);
    EXPECT_GT(at(18.0).kmh, 40.0);
    // The brake button stops it.
    EXPECT_LT(at(22.5).kmh, 1.0);
    EXPECT_EQ(at(22.5).state, "isPlayer");
    // Out again at the left door, with the truck left alone and at rest.
    const Sample& end = samples.back();
    EXPECT_TRUE(end.onFoot);
    EXPECT_EQ(end.state, "isNull");
    EXPECT_LT(end.kmh, 0.5);
    EXPECT_NEAR(end.px, -1.9, 0.2);
    EXPECT_NEAR(end.pz, end.truckZ + 2.9, 0.5);
}

}  // namespace

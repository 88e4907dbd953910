// Driving the truck on the test track through the headless runner: pulling away, the automatic gearbox's
// shift speeds, braking to a stop, climbing and holding on the ramp, circling the skid pad, coming to rest
// after a roll.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <vector>

#include "RunnerSupport.h"
#include "engine/core/Json.h"

namespace {

using nlohmann::json;

struct Frame {
    double t = 0;
    double kmh = 0;
    int gear = 0;
    double x = 0, y = 0, z = 0;
};

const char* const kWatch =
    "--watch "
    "Truck:RodoVehicleController.KMh,Truck:RodoVehicleController.currentGear,Truck:Transform.position";

// Runs TestTrack with `script` (a list of input events) and returns one sample per frame.
std::vector<Frame> drive(const std::string& name, const json& script, double seconds,
                         const std::string& extra = "") {
    auto dir = e2e::tempDir("scene_" + name);
    std::ofstream(dir / "input.json") << script.dump();
    auto r = e2e::run("--headless --scene TestTrack --seed 3 --seconds " + std::to_string(seconds) +
                      " --input " + (dir / "input.json").string() + " " + kWatch + " " + extra +
                      " --telemetry " + (dir / "out.jsonl").string());
    EXPECT_EQ(r.code, 0) << r.out;
    std::vector<Frame> frames;
    std::istringstream lines(e2e::readFile(dir / "out.jsonl"));
    std::string line;
    while (std::getline(lines, line)) {
        json j = json::parse(line);
        const json& v = j["values"];
        Frame f;
        f.t = j["t"].get<double>();
        f.kmh = v["Truck:RodoVehicleController.KMh"].get<double>();
        f.gear = v["Truck:RodoVehicleController.currentGear"].get<int>();
        f.x = v["Truck:Transform.position"][0].get<double>();
        f.y = v["Truck:Transform.position"][1].get<double>();
        f.z = v["Truck:Transform.position"][2].get<double>();
        frames.push_back(f);
    }
    std::filesystem::remove_all(dir);
    return frames;
}

const Frame& at(const std::vector<Frame>& frames, double t) {
    for (const Frame& f : frames)
        if (f.t >= t - 1e-9) return f;
    return frames.back();
}

json axis(double t, const char* name, double value) {
    return {{"t", t}, {"axis", name}, {"value", value}};
}

TEST(SceneTestTrack, TruckPullsAwayShiftsAtTheGearSpeedsAndBrakesToAStop) {
    // Full throttle for 30 s, then a firm brake that stays below the reverse threshold of the keyboard.
    json script = {axis(1.0, "Vertical", 1.0), axis(30.0, "Vertical", -0.7)};
    auto frames = drive("pull", script, 50);
    ASSERT_GT(frames.size(), 2900u);

    EXPECT_LT(at(frames, 1.0).kmh, 1.0);  // standing at the start
    EXPECT_GT(at(frames, 10.0).kmh, 30.0);
    EXPECT_GT(at(frames, 29.9).kmh, 90.0);

    // The truck's gearbox: six gears, speed scale s = 0.75, the default reference speeds. Gear g shifts up
    // above s × (ideal + 17.5) and, from gear 2 on, down below s × (ideal − 20).
    const double s = 0.75;
    const double ideal[] = {20, 40, 60, 80, 100, 120};
    int lastGear = at(frames, 1.5).gear;
    int ups = 0, downs = 0;
    for (const Frame& f : frames) {
        if (f.gear == lastGear) continue;
        if (f.gear == lastGear + 1 && lastGear >= 1) {
            ++ups;
            double limit = s * (ideal[lastGear - 1] + 17.5);
            EXPECT_GE(f.kmh, limit) << "up-shift from " << lastGear << " at t=" << f.t;
            EXPECT_LT(f.kmh, limit + 6.0) << "late up-shift from " << lastGear << " at t=" << f.t;
        } else if (f.gear == lastGear - 1 && lastGear >= 2) {
            ++downs;
            double limit = s * (ideal[lastGear - 1] - 20.0);
            EXPECT_LE(f.kmh, limit) << "down-shift from " << lastGear << " at t=" << f.t;
            EXPECT_GT(f.t, 30.0) << "down-shift while accelerating";
        } else {
            ADD_FAILURE() << "gear " << lastGear << " -> " << f.gear << " at t=" << f.t;
        }
        lastGear = f.gear;
    }
    EXPECT_EQ(ups, 5);    // through all six gears
    EXPECT_GE(downs, 4);  // back down while braking

    const Frame& end = frames.back();
    EXPECT_LT(end.kmh, 0.5);
    EXPECT_GE(end.gear, 0);           // stopped, not reversing
    EXPECT_LT(std::abs(end.x), 2.0);  // still straight down the middle of the road
    EXPECT_GT(end.z, 500.0);
    EXPECT_LT(std::abs(end.z - at(frames, 45.0).z), 0.05) << "it stays stopped";
}

TEST(SceneTestTrackSlope, TruckClimbsTheRampAndHoldsOnItWithTheHandBrake) {
    // The truck starts at the foot of the 15 % ramp, climbs it, brakes to a stop on it, then holds with
    // the hand brake alone.
    json script = {axis(1.0, "Vertical", 0.6),
                   axis(11.0, "Vertical", -0.7),
                   {{"t", 15.0}, {"key", "Space"}, {"down", true}},
                   axis(15.0, "Vertical", 0.0)};
    auto frames = drive("ramp", script, 25, "--set 'Truck:Transform.position=[-60,1.15,30]'");
    ASSERT_FALSE(frames.empty());
    const double ground = at(frames, 1.0).y;  // resting at the foot of the ramp
    const Frame& top = at(frames, 11.0);
    EXPECT_GT(top.y - ground, 3.0) << "the truck climbed onto the ramp";
    EXPECT_GT(top.kmh, 5.0) << "and was still climbing";
    const Frame& held = at(frames, 17.0);
    EXPECT_GT(held.y - ground, 3.0);
    EXPECT_LT(held.z, 148.0);
    const Frame& end = frames.back();
    EXPECT_LT(std::abs(end.z - held.z), 0.15) << "the hand brake holds the truck on the slope";
}

TEST(SceneTestTrackSkidPad, TruckCirclesTheSkidPadWithoutLeavingIt) {
    // Starts 30 m east of the pad's centre heading north and keeps a steady left turn.
    json script = {axis(1.0, "Vertical", 0.6), axis(1.0, "Horizontal", -0.35), axis(8.0, "Vertical", 0.52)};
    auto frames = drive("skidpad", script, 60, "--set 'Truck:Transform.position=[180,1.15,100]'");
    ASSERT_FALSE(frames.empty());
    double travelled = 0, maxRadius = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        travelled += std::hypot(frames[i].x - frames[i - 1].x, frames[i].z - frames[i - 1].z);
        maxRadius = std::max(maxRadius, std::hypot(frames[i].x - 150.0, frames[i].z - 100.0));
    }
    EXPECT_GT(travelled, 400.0);  // several laps
    EXPECT_LT(maxRadius, 40.0) << "the pad is the 40 m circle around (150, 100)";
    EXPECT_GT(at(frames, 30.0).kmh, 20.0);
    EXPECT_LT(std::abs(frames.back().y - frames.front().y), 0.2) << "still on its wheels on the pad";
}

TEST(SceneTestTrackRollover, ARolledTruckEndsOnItsWheelsOrItsSideNeverBetween) {
    // Dropped from 3 m rolled about its length, the truck settles by 8 s; then full throttle for 4 s
    // drives it away if it stands on its wheels and leaves it where it lies if it is on its side.
    // Below about 40° its weight brings it back onto its wheels; past that either end is right for a
    // rigid body, depending on how it lands.
    struct Case {
        double roll;
        bool mustStand;
    };
    const Case cases[] = {{30, true}, {45, false}, {60, false}, {90, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("roll " + std::to_string(c.roll));
        auto dir = e2e::tempDir("scene_roll");
        std::ofstream(dir / "input.json") << json{axis(8.0, "Vertical", 1.0)}.dump();
        auto r = e2e::run(
            "--headless --scene TestTrack --seed 3 --seconds 12 --input " + (dir / "input.json").string() +
            " --set 'Truck:Transform.position=[0,3,0]' --set 'Truck:Transform.eulerAngles=[0,0," +
            std::to_string(c.roll) +
            "]' --watch Truck:Transform.eulerAngles,Truck:Transform.position --telemetry " +
            (dir / "out.jsonl").string());
        ASSERT_EQ(r.code, 0) << r.out;
        std::vector<json> frames;
        std::istringstream lines(e2e::readFile(dir / "out.jsonl"));
        for (std::string line; std::getline(lines, line);) frames.push_back(json::parse(line)["values"]);
        std::filesystem::remove_all(dir);
        ASSERT_GT(frames.size(), 700u);
        auto roll = [&](std::size_t i) {
            const double z = frames[i]["Truck:Transform.eulerAngles"][2].get<double>();
            return std::fabs(z > 180 ? z - 360 : z);
        };
        auto position = [&](std::size_t i) {
            const json& p = frames[i]["Truck:Transform.position"];
            return std::array<double, 3>{p[0].get<double>(), p[1].get<double>(), p[2].get<double>()};
        };
        const std::size_t settled = 8 * 60 - 1, end = frames.size() - 1;
        // At rest before the throttle: the last second holds one attitude.
        for (std::size_t i = settled - 60; i <= settled; ++i) EXPECT_NEAR(roll(i), roll(settled), 2.0) << i;
        const double moved =
            std::hypot(position(end)[0] - position(settled)[0], position(end)[2] - position(settled)[2]);
        const bool standing = roll(settled) < 5.0;
        if (c.mustStand) {
            EXPECT_TRUE(standing) << roll(settled);
        }
        if (standing) {
            EXPECT_GT(moved, 3.0) << "back on its wheels, it drives away";
        } else {
            EXPECT_GT(roll(settled), 70.0) << "neither on its wheels nor on its side";
            EXPECT_LT(roll(settled), 110.0) << "neither on its wheels nor on its side";
            EXPECT_LT(moved, 0.5) << "a truck on its side goes nowhere";
        }
    }
}

TEST(SceneTestTrackDeterminism, SameInputGivesIdenticalTelemetry) {
    auto dir = e2e::tempDir("scene_det");
    std::ofstream(dir / "input.json")
        << json{axis(0.5, "Vertical", 1.0), axis(2.0, "Horizontal", 0.5)}.dump();
    for (const char* n : {"a", "b"}) {
        auto r =
            e2e::run("--headless --scene TestTrack --seconds 5 --seed 1 --input " +
                     (dir / "input.json").string() + " " + kWatch + " --telemetry " + (dir / n).string());
        ASSERT_EQ(r.code, 0) << r.out;
    }
    EXPECT_EQ(e2e::readFile(dir / "a"), e2e::readFile(dir / "b"));
    std::filesystem::remove_all(dir);
}

}  // namespace

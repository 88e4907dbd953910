#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RunnerSupport.h"

namespace {

using nlohmann::json;

TEST(Runner, SameSeedAndInputGiveIdenticalTelemetry) {
    auto dir = e2e::tempDir("determinism");
    std::string watch =
        "--watch Turntable/Arm:Transform.position,Lamp:Blinker.wander,Lamp/Bulb:GameObject.activeSelf";
    for (const char* name : {"a", "b"}) {
        auto r = e2e::run("--headless --scene Sandbox --seconds 3 --seed 7 " + watch + " --telemetry " +
                          (dir / name).string());
        ASSERT_EQ(r.code, 0) << r.out;
    }
    std::string a = e2e::readFile(dir / "a"), b = e2e::readFile(dir / "b");
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 180);
    EXPECT_EQ(a, b);
    auto r = e2e::run("--headless --scene Sandbox --seconds 3 --seed 8 " + watch + " --telemetry " +
                      (dir / "c").string());
    EXPECT_NE(a, e2e::readFile(dir / "c"));  // the seed reaches the random numbers
    std::filesystem::remove_all(dir);
}

TEST(Runner, TelemetryLinesCarryFrameTimeScaleAndWatchedValues) {
    auto r = e2e::run(
        "--headless --scene Sandbox --frames 3 --frame-dt 0.05 --set static:Time.timeScale=0.5 "
        "--set Turntable:Spinner.degreesPerSecond=100 --watch "
        "Turntable:Transform.eulerAngles.y,static:Time.timeScale "
        "--telemetry -");
    ASSERT_EQ(r.code, 0) << r.out;
    std::istringstream lines(r.out);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        json j = json::parse(line);
        ++n;
        EXPECT_EQ(j["frame"], n);
        EXPECT_NEAR(j["t"].get<double>(), 0.05 * n, 1e-9);  // unscaled runner time
        EXPECT_EQ(j["timeScale"], 0.5);
        EXPECT_NEAR(j["values"]["Turntable:Transform.eulerAngles.y"].get<double>(), 100 * 0.025 * n, 1e-3);
    }
    EXPECT_EQ(n, 3);
}

// Objects made at start (the vehicle's sound sources) can be watched; a watch that never resolves is one
// error, and the run stops with 2.
TEST(Runner, WatchesResolveAfterStartAndAMissingOneIsReportedOnce) {
    auto r = e2e::run(
        "--headless --scene TestTrack --frames 5 --watch 'Truck/Sound of engine:AudioSource.pitch' "
        "--telemetry -");
    ASSERT_EQ(r.code, 0) << r.out;
    std::istringstream lines(r.out);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        if (!line.starts_with("{")) continue;
        ++n;
        EXPECT_TRUE(json::parse(line)["values"]["Truck/Sound of engine:AudioSource.pitch"].is_number())
            << line;
    }
    EXPECT_EQ(n, 5);
    r = e2e::run(
        "--headless --scene TestTrack --frames 5 --watch 'Truck/Nada:AudioSource.pitch' --telemetry -");
    EXPECT_EQ(r.code, 2) << r.out;
    size_t first = r.out.find("--watch Truck/Nada");
    ASSERT_NE(first, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("--watch Truck/Nada", first + 1), std::string::npos) << r.out;
}

// --set reaches objects made at start too; one whose object never appears is one error, exit 2.
TEST(Runner, SetsResolveAfterStartAndAMissingOneIsReportedOnce) {
    auto r = e2e::run(
        "--headless --scene TestTrack --frames 3 --set 'Truck/Sound of engine:AudioSource.maxDistance=123' "
        "--watch 'Truck/Sound of engine:AudioSource.maxDistance' --telemetry -");
    ASSERT_EQ(r.code, 0) << r.out;
    std::istringstream lines(r.out);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        if (!line.starts_with("{")) continue;
        ++n;
        EXPECT_EQ(json::parse(line)["values"]["Truck/Sound of engine:AudioSource.maxDistance"], 123) << line;
    }
    EXPECT_EQ(n, 3);
    r = e2e::run("--headless --scene TestTrack --frames 3 --set Truck/Nada:AudioSource.maxDistance=1");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("no object \"Truck/Nada\""), std::string::npos) << r.out;
    std::istringstream err(r.out);
    int mentions = 0;
    while (std::getline(err, line)) mentions += line.find("Truck/Nada") != std::string::npos;
    EXPECT_EQ(mentions, 1) << r.out;
}

TEST(Runner, BadArgumentsAndDataExitWithTwoNamingTheProblem) {
    auto dir = e2e::tempDir("badargs");
    std::ofstream(dir / "bad.json") << R"([{"t":1,"call":"Turntable:Spinner"}])";
    std::ofstream(dir / "junk.json") << "[{";
    struct Case {
        std::string args;
        const char* message;
    };
    Case cases[] = {
        {"--headless", "--scene NAME is required"},
        {"--headless --scene Nowhere", "No scene named \"Nowhere\""},
        {"--headless --scene Sandbox --frames -1", "--frames"},
        {"--headless --scene Sandbox --watch Turntable:Spinner.nope", "unknown field \"nope\""},
        {"--headless --scene Sandbox --watch Turntable:Missing.x", "unknown component type \"Missing\""},
        {"--headless --scene Sandbox --set Nope:Spinner.degreesPerSecond=1", "no object \"Nope\""},
        {"--headless --scene Sandbox --set Turntable:Spinner.degreesPerSecond=fast", "expected a number"},
        {"--headless --scene Sandbox --input " + (dir / "bad.json").string(), "bad \"call\""},
        {"--headless --scene Sandbox --input " + (dir / "junk.json").string(), "not valid JSON"},
        {"--headless --scene Sandbox --bogus", "unknown argument \"--bogus\""},
        {"nosuchtool", "unknown command"},
    };
    for (auto& c : cases) {
        auto r = e2e::run(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
    std::filesystem::remove_all(dir);
}

TEST(Runner, ScriptCallsOperationsAtTheirTime) {
    auto dir = e2e::tempDir("calls");
    std::ofstream(dir / "s.json") << R"({"events":[{"t":0.1,"call":"Lamp:Blinker.SetInterval","args":[10]}],
        "frameTimes":[0.05,0.05,0.05]})";
    auto r = e2e::run("--headless --scene Sandbox --frames 3 --input " + (dir / "s.json").string() +
                      " --watch Lamp:Blinker.interval --telemetry -");
    ASSERT_EQ(r.code, 0) << r.out;
    std::istringstream lines(r.out);
    std::string line;
    std::vector<double> seen;
    while (std::getline(lines, line)) seen.push_back(json::parse(line)["values"]["Lamp:Blinker.interval"]);
    EXPECT_EQ(seen, (std::vector<double>{0.25, 10, 10}));
    std::filesystem::remove_all(dir);
}

}  // namespace

/*
 * Drives the runner as a child process through its command line and judges it by exit code,
 * printed text and telemetry. A test builds an argument string and passes it to e2e::run, which
 * returns stdout and stderr merged; telemetry is then parsed from that text when the target is
 * "-", or read back from a file. The tests share no state: those that need files work in their own
 * tempDir directory, whose name carries the test's label and the process id, so concurrent test
 * processes do not collide.
 */
#include <gtest/gtest.h>

#include "RunnerTelemetry.h"

namespace {

using e2e::json;

// Compares telemetry files rather than r.out, so log text plays no part in the result. At least
// one watched value has to depend on the seed, or the last check, which expects seed 8 to differ,
// could not hold.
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
    // Three seconds give 180 lines, 60 a second. The count also gives the next check its meaning:
    // readFile returns an empty string for a file it cannot open, and two empty strings would
    // compare equal.
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 180);
    EXPECT_EQ(a, b);
    auto r = e2e::run("--headless --scene Sandbox --seconds 3 --seed 8 " + watch + " --telemetry " +
                      (dir / "c").string());
    EXPECT_NE(a, e2e::readFile(dir / "c"));  // the seed reaches the random numbers
    std::filesystem::remove_all(dir);
}

// Separates the two clocks: "t" advances by the full frame length, while the turntable turns by
// scaled time.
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
        // Each line is parsed without a filter, so a log line mixed into the output throws and
        // fails the test.
        json j = json::parse(line);
        ++n;
        EXPECT_EQ(j["frame"], n);
        EXPECT_NEAR(j["t"].get<double>(), 0.05 * n, 1e-9);  // unscaled runner time
        EXPECT_EQ(j["timeScale"], 0.5);
        // At half speed a 0.05 s frame is 0.025 s of game time, so 100 degrees a second gives 2.5,
        // 5 and 7.5 degrees over the three frames.
        EXPECT_NEAR(j["values"]["Turntable:Transform.eulerAngles.y"].get<double>(), 100 * 0.025 * n, 1e-3);
    }
    EXPECT_EQ(n, 3);
}

// Objects made at start (the vehicle's sound sources) can be watched and set; a watch or a set whose
// object never appears is one error, and the run stops with 2.
TEST(Runner, WatchesAndSetsResolveAfterStartAndAMissingOneIsReportedOnce) {
    // The object's name contains spaces and run() goes through a shell, so the arguments below
    // wrap it in single quotes; the key looked up in the telemetry has none.
    const std::string engine = "Truck/Sound of engine:AudioSource.";
    struct Case {
        int frames;
        std::string args;    // a run that resolves
        std::string key;     // the watched value
        json expected;       // null: any number
        std::string bad;     // the same with an object that does not exist
        std::string report;  // how the runner names it
    } cases[] = {
        {5, "--watch '" + engine + "pitch'", engine + "pitch", nullptr,
         "--watch 'Truck/Nada:AudioSource.pitch' --telemetry -", "--watch Truck/Nada"},
        {3, "--set '" + engine + "maxDistance=123' --watch '" + engine + "maxDistance'",
         engine + "maxDistance", 123, "--set Truck/Nada:AudioSource.maxDistance=1",
         "no object \"Truck/Nada\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string run = "--headless --scene TestTrack --frames " + std::to_string(c.frames) + " ";
        auto r = e2e::run(run + c.args + " --telemetry -");
        ASSERT_EQ(r.code, 0) << r.out;
        // telemetry() keeps only lines that start with '{', so log lines in the merged output do
        // not upset the count.
        auto lines = e2e::telemetry(r.out);
        EXPECT_EQ(lines.size(), static_cast<size_t>(c.frames)) << r.out;
        for (const json& l : lines) {
            if (c.expected.is_null())
                EXPECT_TRUE(l["values"][c.key].is_number()) << l;
            else
                EXPECT_EQ(l["values"][c.key], c.expected) << l;
        }
        r = e2e::run(run + c.bad);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(c.report), std::string::npos) << r.out;
        std::istringstream err(r.out);
        // Counts lines, not occurrences. A report repeated on each frame, or telemetry lines
        // carrying the missing key, would push it above one.
        int mentions = 0;
        for (std::string line; std::getline(err, line);)
            mentions += line.find("Truck/Nada") != std::string::npos;
        EXPECT_EQ(mentions, 1) << r.out;
    }
}

// --until ends the run one frame after the first frame its field reads true (the bulb, off at the start,
// blinks on a quarter second in).
TEST(Runner, UntilEndsTheRunOnTheFrameItsFieldTurnsTrue) {
    // The --set forces the bulb off first; otherwise the condition could already hold on the first
    // frame and the run would end at once.
    auto r = e2e::run(
        "--headless --scene Sandbox --seconds 3 --set Lamp/Bulb:GameObject.activeSelf=false "
        "--watch Lamp/Bulb:GameObject.activeSelf --until Lamp/Bulb:GameObject.activeSelf --telemetry -");
    ASSERT_EQ(r.code, 0) << r.out;
    std::istringstream lines(r.out);
    std::vector<bool> seen;
    for (std::string line; std::getline(lines, line);)
        seen.push_back(json::parse(line)["values"]["Lamp/Bulb:GameObject.activeSelf"].get<bool>());
    // At 60 frames a second, index 15 is frame 16, about 0.267 s in and just past the quarter
    // second. That frame and the one after it read true, which makes 17 lines instead of the 180
    // of a full run. The assert also guards the index used below.
    ASSERT_EQ(seen.size(), 17u);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 2);
    EXPECT_TRUE(seen[15]);
}

TEST(Runner, BadArgumentsAndDataExitWithTwoNamingTheProblem) {
    auto dir = e2e::tempDir("badargs");
    // Valid JSON whose "call" names a component but no operation on it; junk.json, in contrast,
    // breaks off in the middle. Both streams are temporaries, closed at the end of their
    // statement, so the contents are on disk before the runner starts.
    std::ofstream(dir / "bad.json") << R"([{"t":1,"call":"Turntable:Spinner"}])";
    std::ofstream(dir / "junk.json") << "[{";
    struct Case {
        std::string args;
        const char* message;
    };
    // The messages are fragments searched for anywhere in the output, so the wording around them
    // can change without breaking a case.
    Case cases[] = {
        {"--headless", "--scene NAME is required"},
        {"--headless --scene Nowhere", "No scene named \"Nowhere\""},
        {"--headless --scene Sandbox --frames -1", "--frames"},
        {"--headless --scene Sandbox --watch Turntable:Spinner.nope", "unknown field \"nope\""},
        {"--headless --scene Sandbox --watch Turntable:Missing.x", "unknown component type \"Missing\""},
        {"--headless --scene Sandbox --until Turntable:Spinner.nope", "unknown field \"nope\""},
        {"--headless --scene Sandbox --set Nope:Spinner.degreesPerSecond=1", "no object \"Nope\""},
        {"--headless --scene Sandbox --set Turntable:Spinner.degreesPerSecond=fast", "expected a number"},
        {"--headless --scene Sandbox --input " + (dir / "bad.json").string(), "bad \"call\""},
        {"--headless --scene Sandbox --input " + (dir / "junk.json").string(), "not valid JSON"},
        {"--headless --scene Sandbox --bogus", "unknown argument \"--bogus\""},
        {"nosuchtool", "unknown command"},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after one fails, and the arguments
    // are printed to tell which it was.
    for (auto& c : cases) {
        auto r = e2e::run(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
    std::filesystem::remove_all(dir);
}

TEST(Runner, ScriptCallsOperationsAtTheirTime) {
    auto dir = e2e::tempDir("calls");
    // The script sets the frame lengths as well as the call. Frames end at 0.05, 0.10 and 0.15 s,
    // so a call due at 0.1 must show from the second line on: 0.25, then 10, 10.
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

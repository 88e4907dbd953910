// The recording: frame times summed as the runner sums them, events timed at the frame they reached, a
// frame that never ran forgotten, and a file the runner's script reader accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/window/InputRecorder.h"

using namespace engine;

namespace {

TEST(InputRecorder, EventsAreTimedAtTheEndOfTheFrameTheyReached) {
    InputRecorder r;
    const double dts[] = {0.016, 0.0171, 0.1, 0.0166};
    double sum = 0;
    for (double dt : dts) {
        r.beginFrame(dt);
        sum += dt;
        r.key(KeyCode::Space, true);
    }
    Json j = r.toJson();
    ASSERT_EQ(j["frameTimes"].size(), 4u);
    ASSERT_EQ(j["events"].size(), 4u);
    // The same double the runner reaches by summing the written frame times, bit for bit.
    double replay = 0;
    for (size_t i = 0; i < 4; ++i) {
        replay += Json::parse(j["frameTimes"][i].dump()).get<double>();
        EXPECT_EQ(Json::parse(j["events"][i]["t"].dump()).get<double>(), replay) << i;
    }
    EXPECT_EQ(r.time(), sum);
}

TEST(InputRecorder, AFrameThatNeverRanIsForgotten) {
    InputRecorder r;
    r.beginFrame(0.02);
    r.key(KeyCode::W, true);
    r.beginFrame(0.03);
    r.key(KeyCode::W, false);
    r.text("ç");
    r.discardFrame();
    Json j = r.toJson();
    EXPECT_EQ(j["frameTimes"].size(), 1u);
    ASSERT_EQ(j["events"].size(), 1u);
    EXPECT_EQ(r.time(), 0.02);
}

TEST(InputRecorder, PointersAreWrittenInTheRunnersScreenPixels) {
    InputRecorder r;
    r.setScreens(2560, 1440);  // a window twice the runner's 1280×720
    r.beginFrame(0.1);
    r.pointer(3, "move", 1000, 500);
    Json e = r.toJson()["events"][0];
    EXPECT_EQ(e["x"], 500.0);
    EXPECT_EQ(e["y"], 250.0);
}

TEST(InputRecorder, WritesAFileAndSaysWhenItCannot) {
    auto path = std::filesystem::temp_directory_path() / ("rv_rec_" + std::to_string(::getpid()) + ".json");
    InputRecorder r;
    r.beginFrame(0.25);
    r.key(KeyCode::LeftShift, true);
    r.text("\"aspas\"\n");
    std::string error;
    ASSERT_TRUE(r.write(path.string(), error)) << error;
    std::ifstream in(path);
    Json back = Json::parse(in);
    EXPECT_EQ(back, r.toJson());
    std::filesystem::remove(path);

    EXPECT_FALSE(r.write("/nonexistent-dir/rec.json", error));
    EXPECT_NE(error.find("/nonexistent-dir/rec.json"), std::string::npos) << error;
}

}  // namespace

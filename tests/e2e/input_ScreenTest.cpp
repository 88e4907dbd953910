// A screen declared in a scene file, driven by a scripted input file through the headless runner.
#include <gtest/gtest.h>

#include "RunnerSupport.h"
#include "engine/core/Json.h"

namespace {

using nlohmann::json;

// Uses the input tests' own folder as content, so the scene and its script are found there and not
// in the game's content. The widgets are judged by their state in the last telemetry line.
TEST(InputScreen, RunnerDrivesAScreenFromAScriptFile) {
    std::string base = std::string(RODOVIA_SOURCE_DIR) + "/tests/input";
    std::string watch =
        "Canvas/Default/Painel:GameObject.activeSelf,Canvas/Default/Painel/Nome:InputField.text,"
        "Canvas/Default/Painel/Som:Toggle.isOn,Canvas/Default/Painel/Volume:Slider.value";
    auto r = e2e::run("--headless --content " + base + " --scene InputScreen --frames 60 --input " + base +
                      "/scripts/InputScreen.json --watch " + watch + " --telemetry -");
    if (r.code == 2 && r.out.find("unknown component type \"Canvas\"") != std::string::npos)
        GTEST_SKIP() << "this build's game registry does not install the input module";
    ASSERT_EQ(r.code, 0) << r.out;
    std::istringstream lines(r.out);
    std::string line, last;
    bool warned = false;
    while (std::getline(lines, line)) {
        // Telemetry and log messages share one output, and the opening brace tells them apart.
        if (line.starts_with("{"))
            last = line;
        else if (line.find("is hidden") != std::string::npos)
            warned = true;  // the toggle pressed before its panel was shown
    }
    // Without a telemetry line there would be nothing to parse below.
    ASSERT_FALSE(last.empty()) << r.out;
    json values = json::parse(last)["values"];
    EXPECT_EQ(values["Canvas/Default/Painel:GameObject.activeSelf"], true);
    // The accented letter also checks that non-ASCII text gets from the script through the field
    // to the telemetry unchanged.
    EXPECT_EQ(values["Canvas/Default/Painel/Nome:InputField.text"], "João");
    EXPECT_EQ(values["Canvas/Default/Painel/Som:Toggle.isOn"], false);
    EXPECT_EQ(values["Canvas/Default/Painel/Volume:Slider.value"], 8.0);
    EXPECT_TRUE(warned) << r.out;
}

// The entry has a time, a pointer and a position, but "hold" is not an accepted phase.
TEST(InputScreen, RunnerRejectsAMalformedInputScriptWithExitTwo) {
    auto dir = e2e::tempDir("input_bad");
    std::ofstream(dir / "bad.json") << R"([{"t":0.5,"pointer":0,"phase":"hold","x":1,"y":2}])";
    auto r = e2e::run("--headless --scene Sandbox --frames 2 --input " + (dir / "bad.json").string());
    EXPECT_EQ(r.code, 2) << r.out;
    // Exit code 2 also stands for other errors, such as an unknown component type, so the message
    // is needed to prove the cause.
    EXPECT_NE(r.out.find("unknown pointer phase \"hold\""), std::string::npos) << r.out;
    std::filesystem::remove_all(dir);
}

}  // namespace

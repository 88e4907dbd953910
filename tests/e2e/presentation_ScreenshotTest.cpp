// The truck's presentation through the runner: offscreen screenshots of the cab view and of the chase view
// with a wall just behind the truck. The chase camera's probe keeps it in front of the wall (the picture
// shows the truck); with probing off the same camera ends behind the wall and sees only the wall.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdlib>

#include "RunnerSupport.h"

namespace {

namespace fs = std::filesystem;

// A content folder with the game's templates and the presentation test scenes.
fs::path content() {
    fs::path dir = e2e::tempDir("presentation");
    fs::create_directories(dir / "templates");
    fs::create_directories(dir / "scenes");
    for (const auto& e : fs::directory_iterator(fs::path(RODOVIA_SOURCE_DIR) / "content" / "templates"))
        fs::copy_file(e.path(), dir / "templates" / e.path().filename(),
                      fs::copy_options::overwrite_existing);
    for (const auto& e :
         fs::directory_iterator(fs::path(RODOVIA_SOURCE_DIR) / "tests" / "presentation" / "scenes"))
        fs::copy_file(e.path(), dir / "scenes" / e.path().filename(), fs::copy_options::overwrite_existing);
    return dir;
}

struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::array<int, 3> at(int x, int y) const {
        const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
        return {p[0], p[1], p[2]};
    }
    // Share of pixels within `tol` of a colour.
    double share(std::array<int, 3> c, int tol) const {
        size_t n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            n += std::abs(rgba[i] - c[0]) <= tol && std::abs(rgba[i + 1] - c[1]) <= tol &&
                 std::abs(rgba[i + 2] - c[2]) <= tol;
        return static_cast<double>(n) / (static_cast<double>(rgba.size()) / 4);
    }
};

bool shoot(const fs::path& dir, const std::string& scene, const std::string& png, float at,
           const std::string& extra, Shot& shot, std::string& out) {
    e2e::Result r = e2e::run("--headless --content " + dir.string() + " --scene " + scene + " --seconds " +
                             std::to_string(at + 0.2f) + " --screenshot " + png + " --at " +
                             std::to_string(at) + " " + extra);
    out = r.out;
    if (r.code != 0) return false;
    int n = 0;
    uint8_t* data = stbi_load(png.c_str(), &shot.w, &shot.h, &n, 4);
    if (!data) return false;
    shot.rgba.assign(data, data + static_cast<size_t>(shot.w) * shot.h * 4);
    stbi_image_free(data);
    return true;
}

TEST(PresentationScreenshots, CabViewAndChaseViewInFrontOfAWall) {
    const fs::path dir = content();
    Shot cab, chase, blind;
    std::string out;
    ASSERT_TRUE(shoot(
        dir, "PresentationCab", (dir / "cab.png").string(), 1.0f,
        "--watch Truck:RodoVehicleController.cameraTypeIndice --telemetry " + (dir / "cab.jsonl").string(),
        cab, out))
        << out;
    if (out.find("this build has no renderer") != std::string::npos) GTEST_SKIP() << "no render system";
    EXPECT_EQ(cab.w, 1280);
    // The cab camera is a look-controlled kind, and the dashboard's light dials are in view.
    EXPECT_NE(e2e::readFile(dir / "cab.jsonl").find("\"Truck:RodoVehicleController.cameraTypeIndice\":2"),
              std::string::npos);
    EXPECT_GT(cab.share({217, 217, 204}, 16), 0.002);

    ASSERT_TRUE(shoot(dir, "PresentationChaseWall", (dir / "chase.png").string(), 2.0f, "", chase, out))
        << out;
    ASSERT_TRUE(
        shoot(dir, "PresentationChaseWall", (dir / "blind.png").string(), 2.0f,
              "--set Truck:RodoVehicleController._cameras.cameraSettings.collilsionDetection=NotDetect",
              blind, out))
        << out;
    const std::array<int, 3> wall = {176, 144, 112};  // "#B09070", lit
    EXPECT_LT(chase.share(wall, 30), 0.05);           // in front of the wall: the truck and the road
    EXPECT_GT(blind.share(wall, 30), 0.9);            // behind it: nothing but wall
    if (!std::getenv("RODOVIA_KEEP_SHOTS")) fs::remove_all(dir);
}

// A screenshot shows what the player sees: the gauge panel and the touch buttons over the scene, unless
// asked for the scene alone.
TEST(PresentationScreenshots, TheInterfaceIsInTheScreenshotUnlessLeftOut) {
    const fs::path dir = content();
    Shot with, without;
    std::string out;
    ASSERT_TRUE(shoot(dir, "PresentationCab", (dir / "ui.png").string(), 1.0f, "", with, out)) << out;
    if (out.find("this build has no renderer") != std::string::npos) GTEST_SKIP() << "no render system";
    ASSERT_TRUE(
        shoot(dir, "PresentationCab", (dir / "bare.png").string(), 1.0f, "--no-interface", without, out))
        << out;
    ASSERT_EQ(with.rgba.size(), without.rgba.size());
    size_t differ = 0;
    for (size_t i = 0; i + 3 < with.rgba.size(); i += 4)
        differ += std::abs(with.rgba[i] - without.rgba[i]) +
                      std::abs(with.rgba[i + 1] - without.rgba[i + 1]) +
                      std::abs(with.rgba[i + 2] - without.rgba[i + 2]) >
                  30;
    // The gauge panel alone covers about 7 % of the screen.
    EXPECT_GT(static_cast<double>(differ) / (with.rgba.size() / 4), 0.04);
    if (!std::getenv("RODOVIA_KEEP_SHOTS")) fs::remove_all(dir);
}

// TestTrack as a new player meets it. From the cab nothing of the body's damage panels is in view (they
// used to be two red domes over the windscreen); at night, with the sun off and the ambient light down, the
// sky is dark too, not a daylight blue over a black road.
TEST(PresentationScreenshots, TheCabViewIsClearAndTheNightSkyIsDark) {
    const fs::path dir = e2e::tempDir("testtrack_shots");
    std::ofstream(dir / "cab.json")
        << R"([{"t":0.5,"key":"C","down":true},{"t":0.6,"key":"C","down":false}])";
    auto load = [](const fs::path& png, Shot& shot) {
        int n = 0;
        uint8_t* data = stbi_load(png.string().c_str(), &shot.w, &shot.h, &n, 4);
        if (!data) return false;
        shot.rgba.assign(data, data + static_cast<size_t>(shot.w) * shot.h * 4);
        stbi_image_free(data);
        return true;
    };
    auto r = e2e::run("--headless --scene TestTrack --seconds 2 --input " + (dir / "cab.json").string() +
                      " --screenshot " + (dir / "cab.png").string() + " --at 1.8");
    if (r.out.find("this build has no renderer") != std::string::npos) GTEST_SKIP() << "no render system";
    ASSERT_EQ(r.code, 0) << r.out;
    Shot cab, day, night;
    ASSERT_TRUE(load(dir / "cab.png", cab));
    EXPECT_LT(cab.share({200, 24, 20}, 55), 0.01);  // the old panels' red, lit or in shade

    const std::string shot = " --seconds 1 --no-interface --at 0.8 --screenshot ";
    r = e2e::run("--headless --scene TestTrack" + shot + (dir / "day.png").string());
    ASSERT_EQ(r.code, 0) << r.out;
    r = e2e::run(
        "--headless --scene TestTrack --set Sun:Light.intensity=0 "
        "--set 'RenderSettings:RenderSettingsHolder.ambientLight=[0.03,0.03,0.05,1]'" +
        shot + (dir / "night.png").string());
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_TRUE(load(dir / "day.png", day));
    ASSERT_TRUE(load(dir / "night.png", night));
    const auto sky = [](const Shot& s) {
        auto c = s.at(s.w / 2, 10);  // the top row is sky in the chase view
        return c[0] + c[1] + c[2];
    };
    EXPECT_GT(sky(day), 400);
    EXPECT_LT(sky(night), sky(day) / 3);
    if (!std::getenv("RODOVIA_KEEP_SHOTS")) fs::remove_all(dir);
}

}  // namespace

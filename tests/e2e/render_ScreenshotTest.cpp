// The runner's --screenshot on the render check scene: a PNG of the default screen size with the
// scene's colours where its camera puts them.
#include <gtest/gtest.h>
#include <stb_image.h>

#include "RunnerSupport.h"
#include "engine/render/CameraView.h"

namespace {

TEST(RenderScreenshot, RunnerWritesTheFrameAsPng) {
    auto dir = std::filesystem::temp_directory_path() / ("rv_shot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string png = (dir / "check.png").string();
    e2e::Result r = e2e::run("--headless --scene RenderCheck --content " RODOVIA_SOURCE_DIR
                             "/tests/render --frames 5 --screenshot " +
                             png + " --at 0.05");
    if (r.out.find("this build has no renderer") != std::string::npos) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "the runner is built without the render system";
    }
    ASSERT_EQ(r.code, 0) << r.out;
    int w = 0, h = 0, n = 0;
    uint8_t* data = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr) << r.out;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // The scene's main camera: at (0, 0, -10) looking along +z, 60° vertical field of view.
    engine::CameraView cam;
    cam.position = {0, 0, -10};
    auto pixel = [&](engine::Vector3 world) {
        engine::Vector3 s = cam.worldToScreenPoint(world, w, h);
        int x = static_cast<int>(s.x), y = h - 1 - static_cast<int>(s.y);
        const uint8_t* p = data + (y * w + x) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel({-3, 0, -0.5f}), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixel({3, 0, -0.5f}), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(pixel({0, 2.5f, -0.5f}), (std::array<int, 3>{0, 0, 0}));
    stbi_image_free(data);
    std::filesystem::remove_all(dir);
}

}  // namespace

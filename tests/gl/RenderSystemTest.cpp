// The render components drawn through the render system on the offscreen GL driver: a scene file
// with a known camera and coloured primitives comes out as a PNG with those colours where the camera
// says they are.
#include <stb_image.h>

#include <filesystem>

#include "GlTestScene.h"
#include "engine/gl/RenderSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderGlobals.h"
#include "engine/render/RenderTypes.h"

using namespace engine;
using rodovia_test::near;

namespace {

constexpr int W = 160;
constexpr int H = 120;

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // x, y from the bottom-left, as screen points are.
    Color32 at(const Vector3& screen) const {
        int x = static_cast<int>(screen.x), y = height - 1 - static_cast<int>(screen.y);
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        const uint8_t* p = &rgba[static_cast<size_t>((y * width + x) * 4)];
        return {p[0], p[1], p[2], p[3]};
    }
};

struct RenderSystemTest : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rv_rsys_" + std::to_string(::getpid()));
    std::unique_ptr<Runtime> rt;

    RenderSystemTest() {
        std::filesystem::create_directories(dir);
        rt = std::make_unique<Runtime>(Runtime::Options{RODOVIA_SOURCE_DIR "/tests/render", 1});
        rt->log().echo = false;
        registerRenderTypes(rt->types());
        RenderSystem::install(*rt, W, H);
    }
    ~RenderSystemTest() override {
        rt.reset();
        std::filesystem::remove_all(dir);
    }
    Image shoot(const std::string& name) {
        std::string path = (dir / name).string(), error;
        Image img;
        bool ok = RenderSystem::screenshot(*rt, path, W, H, error);
        EXPECT_TRUE(ok) << error;
        if (!ok) return img;
        int n = 0;
        uint8_t* data = stbi_load(path.c_str(), &img.width, &img.height, &n, 4);
        EXPECT_NE(data, nullptr);
        if (data) {
            img.rgba.assign(data, data + img.width * img.height * 4);
            stbi_image_free(data);
        }
        return img;
    }
    Vector3 screenOf(const Vector3& world) const { return Camera::main()->WorldToScreenPoint(world); }
};

const Color32 kBlack{0, 0, 0, 255};

TEST_F(RenderSystemTest, SceneFileRendersItsColoursWhereTheCameraSeesThem) {
    ASSERT_TRUE(rt->loadSceneNow("RenderCheck").empty());
    rt->frame(1.0f / 60.0f);
    EXPECT_EQ(rt->log().count(Log::Level::Error), 0);
    Image img = shoot("check.png");
    ASSERT_EQ(img.width, W);
    ASSERT_EQ(img.height, H);
    EXPECT_TRUE(near(img.at(screenOf({-3, 0, -0.5f})), {255, 0, 0, 255}));
    EXPECT_TRUE(near(img.at(screenOf({3, 0, -0.5f})), {0, 255, 0, 255}));
    EXPECT_TRUE(near(img.at(screenOf({-3, 2.5f, -0.5f})), {0, 0, 255, 255}));
    EXPECT_TRUE(near(img.at(screenOf({3, 2.5f, -0.5f})), {0, 0, 255, 255}));
    // Culled by the camera's mask, and switched off: background.
    EXPECT_TRUE(near(img.at(screenOf({0, 2.5f, -0.5f})), kBlack));
    EXPECT_TRUE(near(img.at(screenOf({-3, -2.5f, -0.5f})), kBlack));
    // The quad shows the second camera's render texture: the cyan cube it looks at.
    EXPECT_TRUE(near(img.at(screenOf({0, -2.5f, 0})), {0, 255, 255, 255}, 8));
    // The lit sphere is grey-white, brighter than the ambient alone.
    Color32 lit = img.at(screenOf({0, 0, -1}));
    EXPECT_GT(lit.r, 90);
    EXPECT_NEAR(lit.r, lit.g, 6);
    EXPECT_NEAR(lit.g, lit.b, 6);

    // A script recolours the shared paint: both of its users change in the next picture.
    rt->findByPath("Paint")->GetComponent<MaterialAsset>()->sharedMaterial()->color = Color(1, 1, 0, 1);
    rt->findByPath("Red")->SetActive(false);
    rt->frame(1.0f / 60.0f);
    img = shoot("after.png");
    EXPECT_TRUE(near(img.at(screenOf({-3, 2.5f, -0.5f})), {255, 255, 0, 255}, 4));
    EXPECT_TRUE(near(img.at(screenOf({3, 2.5f, -0.5f})), {255, 255, 0, 255}, 4));
    EXPECT_TRUE(near(img.at(screenOf({-3, 0, -0.5f})), kBlack));
}

TEST_F(RenderSystemTest, ScreenshotFailuresSayWhy) {
    ASSERT_TRUE(rt->loadSceneNow("RenderCheck").empty());
    std::string error;
    EXPECT_FALSE(RenderSystem::screenshot(*rt, (dir / "no/such/dir/x.png").string(), W, H, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(RenderSystem::screenshot(*rt, (dir / "x.png").string(), 0, H, error));
    EXPECT_NE(error.find("outside 1"), std::string::npos) << error;
}

}  // namespace

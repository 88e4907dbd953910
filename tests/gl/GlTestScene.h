// A small offscreen GL fixture: one hidden 160×120 context and renderer shared by a test suite,
// plus helpers to build frames and probe pixels.
#pragma once

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gl/GlContext.h"
#include "engine/gl/GlRenderer.h"
#include "engine/render/Primitives.h"
#include "support/KeepGlDriverLoaded.h"

namespace rodovia_test {

using namespace engine;

// The context and renderer are static and built once per suite, while gtest makes a new fixture
// object for each test. So frame, camera, meshes and materials start fresh, but whatever state the
// renderer or GL context holds carries over from one test to the next.
class GlFixture : public ::testing::Test {
  protected:
    static constexpr int W = 160;
    static constexpr int H = 120;

    static void SetUpTestSuite() {
        std::string error;
        GlContextOptions o;
        o.width = W;
        o.height = H;
        // release() hands ownership to a raw static pointer, so TearDownTestSuite has to delete
        // it.
        context_ = GlContext::create(o, error).release();
        ASSERT_NE(context_, nullptr) << error;
        renderer_ = new GlRenderer();
        RenderResult r = renderer_->init();
        ASSERT_TRUE(r) << r.message;
    }
    static void TearDownTestSuite() {
        // The renderer goes before the context it was initialised in. Nulling both pointers
        // matters because the statics are shared by suites using this fixture: if a later context
        // fails to come up, SetUp then sees null and not a stale renderer.
        delete renderer_;
        delete context_;
        renderer_ = nullptr;
        context_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(renderer_, nullptr);
        ASSERT_TRUE(renderer_->ready());
        frame.quality.shadows = ShadowQuality::All;
        frame.quality.antiAliasing = 0;
        frame.quality.resolutionScale = 1.0f;
        camera.position = {0, 0, -10};
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = Color::black();
    }

    std::shared_ptr<Material> material(const std::string& shader, const Color& c) {
        auto m = std::make_shared<Material>(shader);
        m->color = c;
        // DrawItem stores a plain address, so keep_ holds a reference until the test ends. Without
        // it a material made inside an add() call would be gone before draw().
        keep_.push_back(m);
        return m;
    }
    DrawItem& add(const Mesh& mesh, const Material& m, const Vector3& at,
                  const Vector3& scale = Vector3::one(), int layer = 0) {
        DrawItem d;
        // Mesh and material must outlive the draw() calls that use this item.
        d.mesh = &mesh;
        d.material = &m;
        d.world = Matrix4x4::TRS(at, Quaternion::identity(), scale);
        d.layer = layer;
        frame.draws.push_back(d);
        return frame.draws.back();
    }
    void sun(const Vector3& dir, float intensity = 1.0f, LightShadows shadows = LightShadows::None) {
        LightItem l;
        l.type = LightType::Directional;
        l.direction = dir;
        l.intensity = intensity;
        l.shadows = shadows;
        frame.lights.push_back(l);
    }
    void draw() {
        // The camera list is rebuilt on each call, main camera first, so a test can move the
        // camera and draw again. Draws and lights are left alone and accumulate.
        frame.cameras.clear();
        frame.cameras.push_back(camera);
        for (const auto& c : extraCameras) frame.cameras.push_back(c);
        renderer_->render(frame, W, H);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // The pixel where a world point lands for the main camera.
    Color32 probe(const Vector3& world) const {
        Vector3 s = camera.worldToScreenPoint(world, W, H);
        return renderer_->readPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    Color32 pixel(int x, int y) const { return renderer_->readPixel(x, y); }

    Mesh cube = Primitives::cube();
    Mesh quad = Primitives::quad();
    Mesh plane = Primitives::plane();
    RenderFrame frame;
    CameraView camera;
    std::vector<CameraView> extraCameras;
    std::vector<std::shared_ptr<Material>> keep_;

    static inline GlContext* context_ = nullptr;
    static inline GlRenderer* renderer_ = nullptr;
};

// Compares red, green and blue separately and ignores alpha. With the default tolerance, 252
// against 255 passes and 251 fails.
inline ::testing::AssertionResult near(Color32 got, Color32 want, int tolerance = 3) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want (" << int(want.r)
           << "," << int(want.g) << "," << int(want.b) << ")";
}

}  // namespace rodovia_test

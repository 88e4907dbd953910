#include <gtest/gtest.h>

#include "engine/render/FrameCuller.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {
struct Scene {
    Mesh cube = Primitives::cube();
    Material mat{"Standard"};
    RenderFrame frame;
    void box(const Vector3& at, int layer) {
        DrawItem d;
        d.mesh = &cube;
        d.material = &mat;
        d.world = Matrix4x4::TRS(at, Quaternion::identity(), Vector3::one());
        d.layer = layer;
        frame.draws.push_back(d);
    }
};
}  // namespace

TEST(CameraView, WorldAndScreenPointsRoundTripInsideTheViewportRect) {
    CameraView c;
    c.position = {1, 2, -10};
    c.rotation = Quaternion::Euler(10, 20, 0);
    c.rect = {0.5f, 0.0f, 0.5f, 0.5f};
    Vector3 world = c.position + c.rotation * Vector3{1, -0.5f, 8};
    Vector3 s = c.worldToScreenPoint(world, 800, 600);
    EXPECT_NEAR(s.z, 8.0f, 1e-3f);
    EXPECT_GE(s.x, 400.0f);
    EXPECT_LE(s.y, 300.0f);
    Vector3 back = c.screenToWorldPoint(s, 800, 600);
    EXPECT_NEAR((back - world).magnitude(), 0.0f, 1e-3f);
    // The centre of the view is straight ahead.
    Ray r = c.screenPointToRay({600, 150}, 800, 600);
    EXPECT_NEAR(Vector3::Dot(r.direction, c.forward()), 1.0f, 1e-4f);
    c.orthographic = true;
    s = c.worldToScreenPoint(world, 800, 600);
    EXPECT_NEAR((c.screenToWorldPoint(s, 800, 600) - world).magnitude(), 0.0f, 1e-3f);
}

TEST(FrameCuller, MaskLayerDistancesDrawDistanceAndFrustum) {
    Scene s;
    s.box({0, 0, 10}, 0);    // 0 visible
    s.box({0, 0, 60}, 8);    // 1 beyond layer 8's 50 m
    s.box({0, 0, 40}, 8);    // 2 inside it
    s.box({0, 0, -10}, 0);   // 3 behind the camera
    s.box({0, 0, 10}, 5);    // 4 layer masked out
    s.box({0, 0, 1500}, 0);  // 5 beyond the far plane
    s.box({0, 0, 700}, 0);   // 6 beyond the quality's draw distance
    CameraView c;
    c.cullingMask = ~(1u << 5);
    c.layerCullDistances[8] = 50;
    s.frame.quality.drawDistance = 600;
    std::vector<uint32_t> out;
    FrameCuller::cull(s.frame, c, 16.0f / 9.0f, out);
    EXPECT_EQ(out, (std::vector<uint32_t>{0, 2}));
    // Spherical distances count the sideways offset too.
    s.frame.draws.clear();
    s.box({48, 0, 20}, 8);
    c.fieldOfView = 170;
    FrameCuller::cull(s.frame, c, 1.0f, out);
    EXPECT_EQ(out.size(), 1u);
    c.layerCullSpherical = true;
    FrameCuller::cull(s.frame, c, 1.0f, out);
    EXPECT_TRUE(out.empty());
}

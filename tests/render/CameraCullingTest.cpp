/*
 * Checks which draws and which cameras a frame really needs, using hand-built frames and no
 * graphics device. The first test takes points through a camera's projection and back. The culler
 * tests fill a frame with boxes and compare the indices that survive with the order in which the
 * boxes were added. The plan tests hand over a whole frame and look at the cameras chosen, their
 * order and the one that shadows follow. The render-texture test also carries a map of past draws
 * and a rising frame number from call to call, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include "engine/render/CameraPlan.h"
#include "engine/render/FrameCuller.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"

using namespace engine;

namespace {
// The draw items point at the cube and material held here, so a Scene has to stay in place while
// its frame is in use; a copy's draws would still point into the first one.
struct Scene {
    Mesh cube = Primitives::cube();
    Material mat{"Standard"};
    RenderFrame frame;
    // Draws are appended, so the n-th call gives index n-1, the number the culler reports for it.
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
    // On an 800 by 600 target this rect covers x from 400 to 800 and y from 0 to 300, with its
    // centre at (600, 150).
    c.rect = {0.5f, 0.0f, 0.5f, 0.5f};
    // The offset is chosen in camera space and then rotated, so the depth along the view is known
    // to be 8 whatever the camera's angles.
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
    // The point has to be projected again, because the perspective x and y don't hold for the
    // orthographic view.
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
    // Its depth of 20 is within the layer's 50, but its straight-line distance is the root of 48²
    // + 20², which is 52. The wide field of view keeps it inside the frustum, so only the way of
    // measuring can drop it.
    s.box({48, 0, 20}, 8);
    c.fieldOfView = 150;
    // The list still holds two entries from the first cull; a size of 1 also shows that the culler
    // empties it before filling it.
    FrameCuller::cull(s.frame, c, 1.0f, out);
    EXPECT_EQ(out.size(), 1u);
    c.layerCullSpherical = true;
    FrameCuller::cull(s.frame, c, 1.0f, out);
    EXPECT_TRUE(out.empty());
}

TEST(FrameCuller, AMeshWhoseVerticesAllMeetIsLeftOutUntilOneMoves) {
    // As a skid-mark ring starts: every vertex at the origin, every triangle degenerate.
    Scene s;
    Mesh ring;
    ASSERT_TRUE(ring.setVertices(std::vector<Vector3>(6)));
    ASSERT_TRUE(ring.setTriangles(std::vector<int>(6, 0)));
    s.box({0, 0, 10}, 0);
    s.frame.draws[0].mesh = &ring;
    CameraView c;
    std::vector<uint32_t> out;
    FrameCuller::cull(s.frame, c, 1.0f, out);
    EXPECT_TRUE(out.empty());
    // Every index still names vertex 0, so the triangles stay degenerate. It is the spread of the
    // vertices, now 0.5 by 1 in extent, that brings the mesh back.
    std::vector<Vector3> v(6);
    v[1] = {0.5f, 0, 1};
    ASSERT_TRUE(ring.setVertices(v));
    ring.recalculateBounds();
    FrameCuller::cull(s.frame, c, 1.0f, out);
    EXPECT_EQ(out.size(), 1u);
}

TEST(FrameCuller, ObjectsTooSmallToFillAPixelAreLeftOut) {
    // A 1 m cube (bounding sphere 1.73 m across) under a 60° view: at 720 lines it spans under a pixel and
    // a half from about 720 m on; a lamp of 10 cm from about 72 m.
    struct Case {
        const char* what;
        float size, distance;
        bool orthographic;
        bool drawn;
    };
    for (const Case& k : std::vector<Case>{
             {"a cube nearby", 1, 50, false, true},
             {"a cube at 600 m still spans nearly two pixels", 1, 600, false, true},
             {"a cube at 900 m does not", 1, 900, false, false},
             {"a lamp nearby", 0.1f, 20, false, true},
             {"a lamp 150 m off", 0.1f, 150, false, false},
             {"a truck 150 m off", 10, 150, false, true},
             {"a lamp on a map camera showing 100 m", 0.1f, 50, true, false},
             {"a house on it", 10, 50, true, true},
         }) {
        SCOPED_TRACE(k.what);
        Scene s;
        s.box({0, 0, k.distance}, 0);
        // Replaces the unit-scale matrix that box() made, as size is what varies here.
        s.frame.draws[0].world =
            Matrix4x4::TRS({0, 0, k.distance}, Quaternion::identity(), Vector3::one() * k.size);
        // Zero sets no distance limit, and the far plane lies beyond the farthest case at 900 m,
        // so size alone decides.
        s.frame.quality.drawDistance = 0;
        CameraView c;
        c.farClipPlane = 2000;
        c.orthographic = k.orthographic;
        // Half the view's height, so 100 m fill the screen at any distance. At 720 lines the
        // lamp's 0.17 m sphere spans about 1.2 pixels and the house's 17 m sphere about 125.
        c.orthographicSize = 50;
        std::vector<uint32_t> out;
        FrameCuller::cull(s.frame, c, 16.0f / 9.0f, out);
        EXPECT_EQ(out.size(), k.drawn ? 1u : 0u);
    }
}

namespace {
// Turns the plan's pointers into positions in the frame's camera list. This holds only while that
// list is the one the plan was made from, so it must not be refilled in between.
std::vector<int> planned(const CameraPlan& p, const RenderFrame& f) {
    std::vector<int> out;
    for (const CameraView* c : p.cameras) out.push_back(static_cast<int>(c - f.cameras.data()));
    return out;
}
}  // namespace

TEST(CameraPlan, CoveredScreenCamerasAreLeftOutAndTheShadowFollowsTheSeenOne) {
    RenderFrame f;
    std::unordered_map<const RenderTexture*, int64_t> drawn;
    CameraView hidden, chase, minimap;
    chase.depth = 1;
    minimap.depth = 2;
    // Drawn last but covering just a corner, so it neither hides the chase camera nor takes the
    // shadow from it.
    minimap.rect = {0.75f, 0.75f, 0.25f, 0.25f};
    struct Case {
        const char* what;
        CameraClearFlags chaseClears;
        std::vector<int> drawnCameras;
        int shadowCamera;
    };
    for (const Case& k : std::vector<Case>{
             {"an opaque full-screen camera hides the one below", CameraClearFlags::Skybox, {1, 2}, 1},
             {"a solid colour hides it too", CameraClearFlags::SolidColor, {1, 2}, 1},
             {"a camera that keeps the image below does not", CameraClearFlags::Depth, {0, 1, 2}, 1},
         }) {
        SCOPED_TRACE(k.what);
        chase.clearFlags = k.chaseClears;
        f.cameras = {hidden, chase, minimap};
        CameraPlan p = CameraPlan::make(f, 1280, 720, 1, drawn);
        EXPECT_EQ(planned(p, f), k.drawnCameras);
        EXPECT_EQ(p.shadowCamera, &f.cameras[static_cast<size_t>(k.shadowCamera)]);
    }
    // Equal depths draw in list order: only the later one covers.
    f.cameras = {chase, hidden};
    f.cameras[1].depth = 1;
    EXPECT_EQ(planned(CameraPlan::make(f, 1280, 720, 1, drawn), f), (std::vector<int>{1}));
}

TEST(CameraPlan, ARenderTextureCameraDrawsOnlyWhileItsImageIsSeenAndWhenDue) {
    Mesh quad = Primitives::quad();
    RenderTexture mirror(128, 192);
    Material glass{"Unlit/Texture"};
    // The texture lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // default one would try to free it.
    glass.mainTexture = std::shared_ptr<Texture>(&mirror, [](Texture*) {});
    RenderFrame f;
    CameraView screen, mirrorCamera;
    mirrorCamera.targetTexture = &mirror;
    f.cameras = {screen, mirrorCamera};
    DrawItem d;
    d.mesh = &quad;
    d.material = &glass;
    f.draws.push_back(d);
    std::unordered_map<const RenderTexture*, int64_t> drawn;
    struct Case {
        const char* what;
        Vector3 at;
        bool mirrorDrawn;
    };
    int64_t frame = 0;
    // The order matters: the first case gets the mirror drawn once, and without that the far-away
    // case would draw it as a picture never drawn before.
    for (const Case& k : std::vector<Case>{
             {"the mirror fills the view", {0, 0, 2}, true},
             {"behind the camera", {0, 0, -2}, false},
             {"a few pixels far away", {0, 0, 300}, false},
             {"seen again", {0, 0, 3}, true},
         }) {
        SCOPED_TRACE(k.what);
        f.draws[0].world = Matrix4x4::TRS(k.at, Quaternion::identity(), Vector3::one());
        CameraPlan p = CameraPlan::make(f, 1280, 720, ++frame, drawn);
        // The mirror comes second in the list but first in the plan, so its image is ready when
        // the screen camera shows it.
        EXPECT_EQ(planned(p, f), k.mirrorDrawn ? (std::vector<int>{1, 0}) : (std::vector<int>{0}));
        EXPECT_EQ(p.unseen, k.mirrorDrawn ? 0 : 1);
        EXPECT_EQ(p.shadowCamera, &f.cameras[0]);
    }
    // Every other frame where the quality asks for it; back on screen after a while it draws at once.
    f.quality.renderTextureInterval = 2;
    f.draws[0].world = Matrix4x4::TRS({0, 0, -2}, Quaternion::identity(), Vector3::one());
    // Frame 5 passes with the mirror out of view, leaving frame 4 as its last draw. With an
    // interval of 2 it is due at frame 6, rests at 7, is due at 8 and rests at 9.
    CameraPlan::make(f, 1280, 720, ++frame, drawn);
    f.draws[0].world = Matrix4x4::TRS({0, 0, 2}, Quaternion::identity(), Vector3::one());
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) seen.push_back(CameraPlan::make(f, 1280, 720, ++frame, drawn).unseen == 0);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
    // A picture never drawn is drawn the first time it shows, however small, then kept.
    drawn.clear();
    // With an interval of 1 the picture is due on every frame, so the second call can leave it out
    // only for being about two pixels high.
    f.quality.renderTextureInterval = 1;
    f.draws[0].world = Matrix4x4::TRS({0, 0, 300}, Quaternion::identity(), Vector3::one());
    EXPECT_EQ(CameraPlan::make(f, 1280, 720, ++frame, drawn).unseen, 0);
    EXPECT_EQ(CameraPlan::make(f, 1280, 720, ++frame, drawn).unseen, 1);
}

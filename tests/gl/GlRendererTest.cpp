#include <stb_image.h>

#include <cstdio>
#include <filesystem>

#include "GlTestScene.h"

using namespace rodovia_test;

namespace {
const Color32 kBlack{0, 0, 0, 255};
const Color32 kRed{255, 0, 0, 255};
const Color32 kGreen{0, 255, 0, 255};
const Color32 kBlue{0, 0, 255, 255};
}  // namespace

class GlRendererTest : public GlFixture {
  protected:
    // A green marker on layer 8 that only a minimap camera sees: a red top-down view in the screen's
    // top-right quarter over the main camera's blue; returns the marker's material.
    std::shared_ptr<Material> addMinimapOverMarker() {
        auto marker = material("Unlit/Color", Color::green());
        add(cube, *marker, {0, 50, 0}, {4, 1, 4}, 8);
        camera.cullingMask &= ~(1u << 8);
        camera.backgroundColor = Color::blue();
        CameraView minimap;
        minimap.position = {0, 100, 0};
        minimap.rotation = Quaternion::Euler(90, 0, 0);
        minimap.orthographic = true;
        minimap.orthographicSize = 4;
        minimap.rect = {0.75f, 0.75f, 0.25f, 0.25f};
        minimap.depth = 1;
        minimap.clearFlags = CameraClearFlags::SolidColor;
        minimap.backgroundColor = Color::red();
        minimap.cullingMask = 1u << 8;
        extraCameras.push_back(minimap);
        return marker;
    }
};

TEST_F(GlRendererTest, KnownCameraShowsColouredObjectsWhereTheyAre) {
    auto red = material("Unlit/Color", Color::red());
    auto green = material("Unlit/Color", Color::green());
    add(cube, *red, {-2, 0, 0});
    add(cube, *green, {2, 1, 0});
    draw();
    EXPECT_TRUE(near(probe({-2, 0, -0.5f}), kRed));
    EXPECT_TRUE(near(probe({2, 1, -0.5f}), kGreen));
    EXPECT_TRUE(near(pixel(80, 5), kBlack));
    // Left of the screen is -x: the red cube is on the left half.
    EXPECT_LT(camera.worldToScreenPoint({-2, 0, 0}, W, H).x, W / 2.0f);
    // Seen from behind, the same cubes swap sides and still draw (their back faces are culled, the far
    // faces are not).
    camera.position = {0, 0, 10};
    camera.rotation = Quaternion::Euler(0, 180, 0);
    draw();
    EXPECT_TRUE(near(probe({-2, 0, 0.5f}), kRed));
    EXPECT_GT(camera.worldToScreenPoint({-2, 0, 0}, W, H).x, W / 2.0f);
}

TEST_F(GlRendererTest, CullingMaskAndLayerDistancesHideObjects) {
    auto red = material("Unlit/Color", Color::red());
    add(cube, *red, {-2, 0, 0}, Vector3::one(), 3);
    add(cube, *red, {2, 0, 0}, Vector3::one(), 8);
    camera.layerCullDistances[8] = 5;  // the cube is ~10 m away
    draw();
    EXPECT_TRUE(near(probe({-2, 0, -0.5f}), kRed));
    EXPECT_TRUE(near(probe({2, 0, -0.5f}), kBlack));
    camera.cullingMask &= ~(1u << 3);
    camera.layerCullDistances[8] = 0;  // back to the far plane
    draw();
    EXPECT_TRUE(near(probe({-2, 0, -0.5f}), kBlack));
    EXPECT_TRUE(near(probe({2, 0, -0.5f}), kRed));
}

TEST_F(GlRendererTest, ViewportRectsDrawASecondCameraInACorner) {
    addMinimapOverMarker();
    draw();
    EXPECT_TRUE(near(pixel(10, 10), kBlue));
    EXPECT_TRUE(near(pixel(W - 2, H - 2), kRed));            // minimap background at its corner
    EXPECT_TRUE(near(pixel(W * 7 / 8, H * 7 / 8), kGreen));  // the marker in the minimap's centre
    EXPECT_TRUE(near(pixel(W * 3 / 4 - 2, H * 7 / 8), kBlue));
}

// Where the level redraws render textures every other frame, the minimap's small screen camera keeps
// that cadence: the frame in between shows its last picture; the main camera is drawn every frame.
TEST_F(GlRendererTest, ASmallScreenCameraIsRedrawnAtTheRenderTextureCadence) {
    auto marker = addMinimapOverMarker();
    const int centreX = W * 7 / 8, centreY = H * 7 / 8;
    frame.quality.renderTextureInterval = 2;
    draw();
    EXPECT_TRUE(near(pixel(centreX, centreY), kGreen));
    marker->color = Color::white();
    camera.backgroundColor = Color::black();
    draw();  // held: the minimap as it was, the main view new
    EXPECT_TRUE(near(pixel(centreX, centreY), kGreen));
    EXPECT_TRUE(near(pixel(W - 2, H - 2), kRed));
    EXPECT_TRUE(near(pixel(10, 10), kBlack));
    EXPECT_EQ(renderer_->stats().camerasSkipped, 1);
    draw();  // due again
    EXPECT_TRUE(near(pixel(centreX, centreY), Color32{255, 255, 255, 255}));
    frame.quality.renderTextureInterval = 1;
    marker->color = Color::green();
    draw();
    EXPECT_TRUE(near(pixel(centreX, centreY), kGreen));
}

TEST_F(GlRendererTest, RenderTextureCameraFeedsAMaterial) {
    auto rt = std::make_shared<RenderTexture>(64, 32);
    auto green = material("Unlit/Color", Color::green());
    add(cube, *green, {0, 0, 100}, {10, 10, 1}, 9);
    CameraView mirror;
    mirror.position = {0, 0, 90};
    mirror.targetTexture = rt.get();
    mirror.clearFlags = CameraClearFlags::SolidColor;
    mirror.backgroundColor = Color::red();
    mirror.cullingMask = 1u << 9;
    mirror.fieldOfView = 20;
    mirror.rect = {0.5f, 0, 0.5f, 1};  // only the right half of the texture
    extraCameras.push_back(mirror);
    auto screen = material("Unlit/Texture", Color::white());
    screen->mainTexture = rt;
    add(quad, *screen, {0, 0, 0}, {8, 8, 1});
    camera.cullingMask &= ~(1u << 9);
    draw();
    EXPECT_TRUE(near(renderer_->readRenderTexturePixel(*rt, 48, 16), kGreen));
    EXPECT_TRUE(
        near(renderer_->readRenderTexturePixel(*rt, 5, 16), kBlack, 0));  // untouched: transparent black
    EXPECT_EQ(renderer_->readRenderTexturePixel(*rt, 5, 16).a, 0);
    EXPECT_TRUE(near(probe({2, 0, 0}), kGreen));   // right half of the quad shows the mirror's view
    EXPECT_TRUE(near(probe({-2, 0, 0}), kBlack));  // left half is the texture's untouched part
}

TEST_F(GlRendererTest, FogAndASwitchedOffLightChangeTheProbedColour) {
    auto grey = material("Diffuse", Color{0.5f, 0.5f, 0.5f, 1});
    add(cube, *grey, {0, 0, 0}, {4, 4, 1});
    frame.settings.ambientLight = {0.2f, 0.2f, 0.2f, 1};
    sun({0, 0, 1});
    draw();
    Color32 lit = probe({0, 0, -0.5f});
    EXPECT_TRUE(near(lit, Color32{146, 146, 146, 255}, 4));  // 0.5 × (1 + 0.2 × 0.8)
    frame.settings.fog = true;
    frame.settings.fogMode = FogMode::Linear;
    frame.settings.fogColor = Color::red();
    frame.settings.fogStartDistance = 0;
    frame.settings.fogEndDistance = 19;  // the face is 9.5 m away: half fog
    draw();
    Color32 fogged = probe({0, 0, -0.5f});
    EXPECT_TRUE(near(fogged, Color32{200, 73, 73, 255}, 4));
    frame.settings.fogMode = FogMode::Exponential;
    frame.settings.fogDensity = 0.0017f;  // the game's light fog barely shows at 10 m
    draw();
    EXPECT_GT(probe({0, 0, -0.5f}).r, lit.r);
    EXPECT_LT(probe({0, 0, -0.5f}).r, lit.r + 6);
    frame.settings.fog = false;
    frame.lights.clear();  // the light switched off
    draw();
    EXPECT_TRUE(near(probe({0, 0, -0.5f}), Color32{20, 20, 20, 255}, 3));
}

TEST_F(GlRendererTest, LowerLevelsLightSurfacesWithoutHighlightsOrNormalMaps) {
    auto shiny = material("Standard", Color{0.5f, 0.5f, 0.5f, 1});
    shiny->glossiness = 0.9f;
    auto bumpy = material("Diffuse", Color{0.5f, 0.5f, 0.5f, 1});
    auto tilt = std::make_shared<Texture2D>(1, 1, false);
    tilt->fill(Color{0.9f, 0.5f, 0.8f, 1});  // the normal leans 53° along the tangent
    tilt->apply();
    bumpy->normalMap = tilt;
    add(cube, *shiny, {-2, 0, 0}, {3, 3, 1});
    add(cube, *bumpy, {2, 0, 0}, {3, 3, 1});
    frame.settings.ambientLight = {0.2f, 0.2f, 0.2f, 1};
    sun({2, 0, 9.5f});                       // mirrored into the camera at the shiny face's centre
    const Color32 flat{145, 145, 145, 255};  // 0.5 × (0.98 + 0.2 × 0.8): the vertex normal, no highlight
    draw();
    EXPECT_GT(probe({-2, 0, -0.5f}).r, flat.r + 30);  // the sun's highlight
    EXPECT_LT(probe({2, 0, -0.5f}).r, flat.r - 30);   // the bump turns the face from the sun
    frame.quality.surfaceDetail = false;
    draw();
    EXPECT_TRUE(near(probe({-2, 0, -0.5f}), flat, 4));
    EXPECT_TRUE(near(probe({2, 0, -0.5f}), flat, 4));
}

TEST_F(GlRendererTest, PointAndSpotLightsReachOnlyWhatIsInRange) {
    auto grey = material("Diffuse", Color{0.5f, 0.5f, 0.5f, 1});
    add(cube, *grey, {-3, 0, 0}, {2, 2, 1});
    add(cube, *grey, {3, 0, 0}, {2, 2, 1});
    frame.settings.ambientLight = Color::black();
    LightItem point;
    point.type = LightType::Point;
    point.position = {-3, 0, -2};
    point.range = 4;
    point.intensity = 3;
    point.color = Color::red();
    frame.lights.push_back(point);
    LightItem spot;
    spot.type = LightType::Spot;
    spot.position = {3, 0, -3};
    spot.direction = {0, 0, 1};
    spot.spotAngle = 40;
    spot.range = 10;
    spot.intensity = 4;
    spot.color = Color::blue();
    frame.lights.push_back(spot);
    draw();
    Color32 left = probe({-3, 0, -0.5f});
    Color32 right = probe({3, 0, -0.5f});
    Color32 rightEdge = probe({3.9f, 0.9f, -0.5f});  // outside the spot's cone
    EXPECT_GT(left.r, 40);
    EXPECT_LT(left.b, 3);
    EXPECT_GT(right.b, 40);
    EXPECT_LT(right.r, 3);
    EXPECT_LT(rightEdge.b, right.b / 2);
}

// Draws of one material in a row may each have their own lamps (none, one, several): each keeps its
// material and gets the sum of exactly its lamps, in both shadings.
TEST_F(GlRendererTest, EachDrawOfARunGetsExactlyTheLampsReachingIt) {
    auto grey = material("Diffuse", Color{0.5f, 0.5f, 0.5f, 1});
    for (float x : {-4.0f, 0.0f, 4.0f}) add(cube, *grey, {x, 0, 0}, {2, 2, 1});
    frame.settings.ambientLight = {0.2f, 0.2f, 0.2f, 1};
    auto lamp = [&](float x, float intensity) {
        LightItem l;
        l.type = LightType::Point;
        l.position = {x, 0, -1.5f};
        l.range = 2.5f;
        l.intensity = intensity;
        l.color = Color::red();
        frame.lights.push_back(l);
    };
    lamp(0, 3);                              // one lamp on the middle cube
    for (int k = 0; k < 3; ++k) lamp(4, 1);  // three of a third each on the right one
    const Color32 unlit{20, 20, 20, 255};    // 0.5 × 0.2 × (0.8 + 0.2 × 0): ambient only
    for (bool detail : {true, false}) {
        SCOPED_TRACE(detail ? "full shading" : "simple shading");
        frame.quality.surfaceDetail = detail;
        draw();
        const Color32 none = probe({-4, 0, -0.5f}), one = probe({0, 0, -0.5f}), three = probe({4, 0, -0.5f});
        EXPECT_TRUE(near(none, unlit, 3));
        EXPECT_GT(one.r, none.r + 40);
        EXPECT_TRUE(near(one, three, 2));
    }
}

TEST_F(GlRendererTest, SunShadowDarkensTheGroundUnderABox) {
    auto ground = material("Diffuse", Color::white());
    auto box = material("Diffuse", Color::white());
    add(plane, *ground, {0, 0, 0}, {3, 1, 3});
    add(cube, *box, {0, 2, 0}, {3, 1, 3});
    frame.settings.ambientLight = {0.2f, 0.2f, 0.2f, 1};
    // The sun shines down and towards the camera, so the box's shadow falls on z -4 … 0 in view.
    sun(Vector3{0.0f, -1.0f, -1.0f}.normalized(), 1.0f, LightShadows::Soft);
    camera.position = {0, 12, -12};
    camera.rotation = Quaternion::Euler(45, 0, 0);
    draw();
    Color32 shaded = probe({0, 0, -3});
    Color32 sunny = probe({0, 0, -8});
    EXPECT_GT(sunny.r, 200);
    EXPECT_LT(shaded.r, 60);
    EXPECT_GT(renderer_->stats().shadowCasters, 0);
    frame.quality.shadows = ShadowQuality::Disable;
    draw();
    EXPECT_GT(probe({0, 0, -3}).r, 200);
}

TEST_F(GlRendererTest, CutoutAndTransparentSurfaces) {
    auto blue = material("Unlit/Color", Color::blue());
    add(cube, *blue, {0, 0, 2}, {10, 10, 1});
    // Cut-out quad: left half of its texture transparent.
    auto tex = std::make_shared<Texture2D>(2, 1, false);
    tex->filterMode = FilterMode::Point;
    tex->setPixel(0, 0, {1, 1, 1, 0});
    tex->setPixel(1, 0, {1, 1, 1, 1});
    tex->apply();
    auto cut = material("Legacy Shaders/Transparent/Cutout/Diffuse", Color::white());
    cut->mainTexture = tex;
    add(quad, *cut, {-2, 0, 0}, {2, 2, 1});
    auto glass = material("Legacy Shaders/Transparent/Diffuse", Color{1, 0, 0, 0.5f});
    frame.settings.ambientLight = Color::white();
    add(quad, *glass, {2.5f, 0, 0}, {2, 2, 1});
    draw();
    EXPECT_TRUE(near(probe({-2.5f, 0, 0}), kBlue));  // cut out
    EXPECT_GT(probe({-1.5f, 0, 0}).g, 150);          // kept, lit by the ambient light
    Color32 mix = probe({2.5f, 0, 0});
    EXPECT_GT(mix.r, 100);
    EXPECT_GT(mix.b, 100);
}

TEST_F(GlRendererTest, RepeatedMeshesAreDrawnInstancedWithTheSameResult) {
    auto red = material("Unlit/Color", Color::red());
    for (int i = 0; i < 12; ++i) add(cube, *red, {-5.5f + i, -2, 0}, {0.5f, 0.5f, 0.5f});
    draw();
    EXPECT_EQ(renderer_->stats().instancedBatches, 1);
    EXPECT_EQ(renderer_->stats().objectsDrawn, 12);
    EXPECT_TRUE(near(probe({-5.5f, -2, -0.25f}), kRed));
    EXPECT_TRUE(near(probe({5.5f, -2, -0.25f}), kRed));
    EXPECT_TRUE(near(probe({0, -2, -0.25f}), kBlack));  // gap between cubes 5 and 6
}

TEST_F(GlRendererTest, PostProcessingGradesOnlyWhenSwitchedOn) {
    auto red = material("Unlit/Color", Color::red());
    add(cube, *red, {0, 0, 0}, {4, 4, 1});
    camera.postProcess.enabled = true;
    camera.postProcess.saturation = 0;
    camera.postProcess.bloom = false;
    draw();
    Color32 grey = probe({0, 0, -0.5f});
    EXPECT_TRUE(near(grey, Color32{54, 54, 54, 255}, 3));  // luminance of red
    camera.postProcess.saturation = 1;
    camera.postProcess.bloom = true;
    camera.postProcess.bloomThreshold = 0.5f;
    camera.postProcess.bloomIntensity = 1.0f;
    draw();
    EXPECT_TRUE(near(probe({0, 0, -0.5f}), kRed, 3));
    Color32 glow = probe({2.3f, 0, -0.5f});  // just outside the cube
    EXPECT_GT(glow.r, 10);
    camera.postProcess.enabled = false;
    draw();
    EXPECT_TRUE(near(probe({2.3f, 0, -0.5f}), kBlack, 0));
}

TEST_F(GlRendererTest, ResolutionScaleAndMultisamplingStillFillTheViewport) {
    auto red = material("Unlit/Color", Color::red());
    add(cube, *red, {0, 0, 0}, {4, 4, 1});
    frame.quality.resolutionScale = 0.5f;
    frame.quality.antiAliasing = 4;
    draw();
    EXPECT_TRUE(near(probe({0, 0, -0.5f}), kRed));
    EXPECT_TRUE(near(pixel(2, 2), kBlack));
}

TEST_F(GlRendererTest, TerrainBlendsItsTextureLayers) {
    auto redTex = std::make_shared<Texture2D>(1, 1, false);
    redTex->fill(Color::red());
    redTex->apply();
    auto greenTex = std::make_shared<Texture2D>(1, 1, false);
    greenTex->fill(Color::green());
    greenTex->apply();
    std::vector<float> heights(17 * 17, 0.0f);
    std::vector<float> weights(4 * 4 * 2);
    for (int z = 0; z < 4; ++z) {
        for (int x = 0; x < 4; ++x) {
            weights[(z * 4 + x) * 2 + (x < 2 ? 0 : 1)] = 1.0f;  // [z][x][layer]
        }
    }
    TerrainItem t;
    t.key = 1;
    t.version = 1;
    t.position = {-20, -1, -20};
    t.size = {40, 10, 40};
    t.heightResolution = 17;
    t.heights = heights;
    t.alphamapResolution = 4;
    t.layerCount = 2;
    t.alphamaps = weights;
    t.layers[0].diffuse = redTex.get();
    t.layers[1].diffuse = greenTex.get();
    frame.terrains.push_back(t);
    frame.settings.ambientLight = Color::black();
    sun({0, -1, 0});
    camera.position = {0, 20, 0};
    camera.rotation = Quaternion::Euler(90, 0, 0);
    draw();
    EXPECT_TRUE(near(probe({-12, -1, 0}), kRed, 4));
    EXPECT_TRUE(near(probe({12, -1, 0}), kGreen, 4));
}

TEST_F(GlRendererTest, ParticlesLinesAndFlaresDraw) {
    ParticleBatch smoke;
    smoke.particles.push_back({{-3, 0, 0}, 1.5f, Color::white(), 0});
    frame.particles.push_back(smoke);
    LineStripItem route;
    route.points = {{0, -3, 0}, {4, -3, 0}};
    route.widthCurve = {{0, 0.5f}, {1, 1.0f}};
    route.startColor = route.endColor = Color::green();
    frame.lines.push_back(route);
    FlareItem flare;
    flare.position = {3, 2, 0};
    flare.color = Color::blue();
    flare.size = 0.2f;
    frame.flares.push_back(flare);
    draw();
    EXPECT_GT(probe({-3, 0, 0}).r, 100);
    EXPECT_TRUE(near(probe({3.5f, -3, 0}), kGreen, 4));
    EXPECT_TRUE(near(probe({3.5f, -2.6f, 0}), kGreen, 4));   // 0.94 m wide near the end
    EXPECT_TRUE(near(probe({0.5f, -2.65f, 0}), kBlack, 0));  // 0.56 m wide near the start
    EXPECT_GT(probe({3, 2, 0}).b, 150);
}

TEST_F(GlRendererTest, DynamicMeshRewritesShowNextFrame) {
    Mesh m;
    m.markDynamic();
    ASSERT_TRUE(m.setVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}));
    ASSERT_TRUE(m.setColors(std::vector<Color>(4, Color::red())));
    ASSERT_TRUE(m.setTriangles(std::vector<int>{0, 1, 2, 0, 2, 3}));
    auto vc = material("Sprites/Default", Color::white());
    add(m, *vc, {0, 0, 0});
    draw();
    EXPECT_TRUE(near(probe({0, 0, 0}), kRed));
    ASSERT_TRUE(m.setColors(std::vector<Color>(4, Color::blue())));
    draw();
    EXPECT_TRUE(near(probe({0, 0, 0}), kBlue));
}

TEST_F(GlRendererTest, ScreenshotIsAPngWithTheTopRowFirst) {
    auto red = material("Unlit/Color", Color::red());
    add(cube, *red, {0, 3.5f, 0}, {20, 1, 1});  // a band at the top of the screen
    draw();
    auto path = std::filesystem::temp_directory_path() / "rodovia_gl_shot.png";
    RenderResult r = renderer_->writeScreenshot(path.string(), W, H);
    ASSERT_TRUE(r) << r.message;
    int w = 0, h = 0, n = 0;
    unsigned char* img = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    int topRow = static_cast<int>(H - camera.worldToScreenPoint({0, 3.5f, -0.5f}, W, H).y);
    EXPECT_EQ(img[(topRow * W + W / 2) * 4 + 0], 255);
    EXPECT_EQ(img[((H - 1 - topRow) * W + W / 2) * 4 + 0], 0);
    stbi_image_free(img);
    std::filesystem::remove(path);
    EXPECT_FALSE(renderer_->writeScreenshot("/nonexistent-dir/shot.png", W, H));
}

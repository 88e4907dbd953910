// Frames per second of the TestTrack scene (ground, a road, a few hundred boxes, a truck built from
// primitives, sun shadows and fog) at 1280×720 on this machine's GL, split into scene traversal
// (world matrices, draw list, culling) and drawing, beside an empty frame of the same size.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/gl/GlContext.h"
#include "engine/gl/GlRenderer.h"
#include "engine/render/FrameCuller.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

// Builds one scene of boxes, a road and a truck in code and times it through GL in four ways: an
// empty frame, traversal alone, drawing alone, and both together. The benchmarks share a single
// TestTrack, created on the first call to scene(), and skip with an error if its GL setup failed.
// traverse() turns the object list into world matrices, draw items and a visible list; drawFrame()
// renders a frame and waits for GL to finish. The empty-frame time is kept in a global so that the
// full-frame benchmark can report its own cost as a multiple of it.
bool smoke() {
    return std::getenv("RODOVIA_SMOKE") != nullptr;
}

// One node of a flat hierarchy. parent is an index into TestTrack::objects, or -1 for a root.
// add() fills this struct by position, so the order of the fields matters: rotation comes before
// scale here, while add() takes the scale first.
struct SceneObject {
    int parent = -1;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    int layer = 0;
    bool castShadows = true;
};

// Objects and draw items point at the meshes stored here by value, so a TestTrack must stay at one
// address once built. The context is declared before the renderer and would therefore be destroyed
// after it.
struct TestTrack {
    int width = smoke() ? 320 : 1280;
    int height = smoke() ? 180 : 720;
    std::unique_ptr<GlContext> context;
    GlRenderer renderer;
    Mesh cube = Primitives::cube();
    Mesh plane = Primitives::plane();
    Mesh cylinder = Primitives::cylinder(16);
    Mesh sphere = Primitives::sphere(16, 12);
    // Held through unique_ptr so that the addresses handed out by mat() stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<SceneObject> objects;
    std::vector<Matrix4x4> worlds;
    RenderFrame frame;
    RenderFrame empty;
    std::vector<uint32_t> visible;
    // Becomes true only at the end of the constructor. While it is false the frame has no camera,
    // and traverse() would read cameras[0] of an empty list.
    bool ok = false;

    const Material* mat(const char* shader, Color c, float gloss = 0.3f) {
        materials.push_back(std::make_unique<Material>(shader));
        materials.back()->color = c;
        materials.back()->glossiness = gloss;
        return materials.back().get();
    }
    // Returns the new object's index, for use as the parent of later ones. A parent must be added
    // before its children, because traverse() computes the matrices in one pass from front to
    // back.
    int add(int parent, Vector3 p, Vector3 s, const Mesh* m, const Material* mt,
            Quaternion r = Quaternion::identity()) {
        objects.push_back({parent, p, r, s, m, mt, 0, true});
        return static_cast<int>(objects.size()) - 1;
    }

    TestTrack() {
        std::string error;
        GlContextOptions o;
        o.width = width;
        o.height = height;
        context = GlContext::create(o, error);
        // renderer.init() runs only once a context exists. On failure the constructor stops here
        // and leaves ok false.
        if (!context || !renderer.init()) return;
        const Material* grass = mat("Diffuse", {0.30f, 0.50f, 0.22f});
        const Material* asphalt = mat("Standard", {0.18f, 0.18f, 0.19f}, 0.2f);
        const Material* boxes[4] = {mat("Diffuse", {0.7f, 0.3f, 0.2f}), mat("Diffuse", {0.2f, 0.4f, 0.7f}),
                                    mat("Standard", {0.8f, 0.8f, 0.75f}),
                                    mat("Mobile/Diffuse", {0.6f, 0.55f, 0.3f})};
        const Material* paint = mat("Standard", {0.8f, 0.1f, 0.1f}, 0.8f);
        const Material* rubber = mat("Diffuse", {0.05f, 0.05f, 0.05f});
        const Material* chrome = mat("Standard", {0.9f, 0.9f, 0.9f}, 0.9f);
        add(-1, {0, 0, 0}, {40, 1, 40}, &plane, grass);
        add(-1, {0, 0.02f, 0}, {8, 0.04f, 400}, &cube, asphalt);
        int count = smoke() ? 40 : 320;
        // Boxes come in pairs, one on each side of the road at the same z. With 320 boxes, i = 5
        // gives side 1, z = -190 + 2 * 2.375 = -185.25, x = 8 + 35 % 23 = 20 and h = 1 + 65 % 7 =
        // 3. The centre is at h / 2, so the box stands on the ground. x is at least 8 from the
        // middle, which keeps the boxes off the road, whose half width is 4.
        for (int i = 0; i < count; ++i) {
            float side = (i % 2) ? 1.0f : -1.0f;
            float z = -190.0f + (i / 2) * (380.0f / (count / 2));
            float x = side * (8.0f + (i * 7 % 23));
            float h = 1.0f + (i * 13 % 7);
            add(-1, {x, h * 0.5f, z}, {2.5f, h, 2.5f}, &cube, boxes[i % 4],
                Quaternion::Euler(0, (i * 37) % 90, 0));
        }
        // A truck: chassis, cab, trailer, ten wheels, tanks, mirrors and lamps.
        int truck = add(-1, {-2, 0, 0}, {1, 1, 1}, nullptr, nullptr);
        add(truck, {0, 1.0f, 0}, {2.4f, 0.4f, 12}, &cube, chrome);
        add(truck, {0, 2.3f, 4.6f}, {2.5f, 2.4f, 2.2f}, &cube, paint);
        add(truck, {0, 2.7f, -1.5f}, {2.6f, 3.0f, 9.0f}, &cube, boxes[2]);
        // Integer division by two puts wheels in left and right pairs. Pair 0 sits at z = 4.5,
        // pairs 1 and 2 at 1.5 and 0.2, pairs 3 and 4 at -4.0 and -5.3. For w = 5, x is 1.1 and z
        // is 1.5 - 1.3 = 0.2.
        for (int w = 0; w < 10; ++w) {
            float z = w < 2 ? 4.5f : (w < 6 ? 1.5f - (w / 2 - 1) * 1.3f : -4.0f - (w / 2 - 3) * 1.3f);
            float x = (w % 2) ? 1.1f : -1.1f;
            // The 90 degree turn about z lays the cylinder's short 0.15 axis along x, like an
            // axle.
            add(truck, {x, 0.5f, z}, {1.0f, 0.15f, 1.0f}, &cylinder, rubber, Quaternion::Euler(0, 0, 90));
        }
        for (float x : {-1.2f, 1.2f}) {
            add(truck, {x, 0.9f, 2.5f}, {0.5f, 0.5f, 1.2f}, &cylinder, chrome, Quaternion::Euler(90, 0, 0));
            add(truck, {x * 1.15f, 2.6f, 5.8f}, {0.1f, 0.4f, 0.2f}, &cube, rubber);
            add(truck, {x * 0.8f, 1.3f, 5.75f}, {0.25f, 0.25f, 0.1f}, &sphere, chrome);
        }

        frame.settings.fog = true;
        frame.settings.fogMode = FogMode::Exponential;
        frame.settings.fogDensity = 0.0017f;
        frame.settings.fogColor = {0.7f, 0.75f, 0.8f};
        frame.quality = QualitySettings().current();  // level 2: hard shadows
        frame.quality.shadows = ShadowQuality::All;
        LightItem sun;
        sun.direction = Vector3{0.3f, -1.0f, 0.5f}.normalized();
        sun.shadows = LightShadows::Soft;
        frame.lights.push_back(sun);
        // Headlights are placed in world space at x = -3 and -1, around the truck's x of -2. They
        // are not children of the truck, so moving it means moving them here too.
        for (float x : {-1.0f, 1.0f}) {
            LightItem head;
            head.type = LightType::Spot;
            head.position = {-2 + x, 1.3f, 6};
            head.direction = {0, -0.1f, 1};
            head.range = 40;
            head.spotAngle = 60;
            head.intensity = 2;
            frame.lights.push_back(head);
        }
        CameraView chase;
        chase.position = {-2, 6, -18};
        chase.rotation = Quaternion::Euler(12, 0, 0);
        chase.farClipPlane = 1000;
        frame.cameras.push_back(chase);
        // The empty frame shares the camera and quality but has no draws or lights, and keeps its
        // default settings, so it has none of the fog set above.
        empty.cameras.push_back(chase);
        empty.quality = frame.quality;
        // One matrix per object, sized once. Objects added after this point would make traverse()
        // write past the end.
        worlds.resize(objects.size());
        ok = true;
    }

    // What the scene's components do each frame: world matrices down the hierarchy, one draw item
    // per renderer, then culling for the camera.
    void traverse() {
        frame.draws.clear();
        for (size_t i = 0; i < objects.size(); ++i) {
            const SceneObject& o = objects[i];
            Matrix4x4 local = Matrix4x4::TRS(o.position, o.rotation, o.scale);
            // worlds[parent] was already written in this pass because parents have lower indices.
            // A wheel at local x = -1.1 under the truck at x = -2 ends up at x = -3.1.
            worlds[i] = o.parent >= 0 ? worlds[static_cast<size_t>(o.parent)] * local : local;
            // Skipped only after its matrix is stored: the truck's root has no mesh, yet its
            // children need its world matrix.
            if (!o.mesh) continue;
            DrawItem d;
            d.mesh = o.mesh;
            d.material = o.material;
            d.world = worlds[i];
            d.layer = o.layer;
            d.castShadows = o.castShadows;
            frame.draws.push_back(d);
        }
        const CameraView& c = frame.cameras[0];
        FrameCuller::cull(frame, c, c.aspect(width, height), visible);
    }

    // glFinish blocks until the GL commands have completed, so the measured time covers the
    // drawing itself and not just queuing it.
    void drawFrame(const RenderFrame& f) {
        renderer.render(f, width, height);
        glFinish();
    }
};

// Kept for the whole process: unloading the GL driver before exit would turn its internal
// allocations into leak reports from a module the sanitizer can no longer name.
TestTrack& scene() {
    static TestTrack* t = new TestTrack;
    return *t;
}

// Seconds per empty frame, written by BM_EmptyFrame. It stays 0 if that benchmark was filtered out
// or skipped, and x_empty is then left out.
double emptyFrameSeconds = 0;

void BM_EmptyFrame(benchmark::State& state) {
    TestTrack& t = scene();
    if (!t.ok) {
        state.SkipWithError("no GL context");
        return;
    }
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) t.drawFrame(t.empty);
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // The library may call this function several times with different iteration counts, and the
    // last call's value remains. max(..., 1) guards the division against a zero count.
    emptyFrameSeconds =
        spent.count() / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TestTrack_Traversal(benchmark::State& state) {
    TestTrack& t = scene();
    if (!t.ok) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) {
        t.traverse();
        benchmark::DoNotOptimize(t.visible.data());
    }
    // Counts objects with a mesh, not all objects. The full scene has 342 objects and 341 draws,
    // because the truck's root draws nothing.
    state.counters["objects"] = static_cast<double>(t.frame.draws.size());
    state.counters["visible"] = static_cast<double>(t.visible.size());
}

void BM_TestTrack_Draw(benchmark::State& state) {
    TestTrack& t = scene();
    if (!t.ok) {
        state.SkipWithError("no GL context");
        return;
    }
    // The draw list is built once and one frame is drawn before timing, so traversal and any
    // first-draw cost stay out of the loop.
    t.traverse();
    t.drawFrame(t.frame);
    // A look at what is being measured.
    if (const char* shot = std::getenv("RODOVIA_BENCH_SCREENSHOT"))
        (void)t.renderer.writeScreenshot(shot, t.width, t.height);
    for (auto _ : state) t.drawFrame(t.frame);
    const RenderStats& s = t.renderer.stats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["instanced"] = s.instancedBatches;
    state.counters["triangles"] = static_cast<double>(s.triangles);
}

void BM_TestTrack_Frame(benchmark::State& state) {
    TestTrack& t = scene();
    if (!t.ok) {
        state.SkipWithError("no GL context");
        return;
    }
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        t.traverse();
        t.drawFrame(t.frame);
    }
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    double perFrame =
        spent.count() / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    // How many empty frames one TestTrack frame costs.
    if (emptyFrameSeconds > 0) state.counters["x_empty"] = perFrame / emptyFrameSeconds;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// BM_EmptyFrame is registered first so that its time is ready when BM_TestTrack_Frame runs. Real
// time is used because waiting for the GPU may not show up as CPU time.
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TestTrack_Traversal)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TestTrack_Draw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TestTrack_Frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();

// The render components without a GPU: scene data in, RenderFrame out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Address.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCuller.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFile.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessEffect.h"
#include "engine/render/RenderGather.h"
#include "engine/render/RenderGlobals.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "game/presentation/SimpleChaseView.h"

using namespace engine;

namespace {

// Gives each test its own runtime and the frame that gathering fills. A test loads objects from
// JSON, may run some frames, calls gather() and inspects the frame; read() and write() reach
// static settings through address text. Calling reset() destroys the runtime, so pointers obtained
// from get() must not be used after it.
struct RenderScene : ::testing::Test {
    std::unique_ptr<Runtime> rt;
    RenderFrame frame;

    explicit RenderScene(uint64_t seed = 1) { reset(seed); }
    void reset(uint64_t seed) {
        // Destroying the old runtime first keeps two from existing together: a plain assignment
        // from make_unique would build the new one before freeing the old.
        rt.reset();
        // These settings are static and outlive the runtime, so values written by one test would
        // otherwise reach the next.
        RenderGlobals::reset();
        // The fixed size gives a 4:3 picture with its centre at (80, 60), which the camera tests
        // count on.
        Screen::setSize(160, 120);
        rt = std::make_unique<Runtime>(Runtime::Options{RODOVIA_SOURCE_DIR "/tests/render", seed});
        rt->log().echo = false;
        registerRenderTypes(rt->types());
        // This component comes from the game rather than the engine, so it is registered apart
        // from the render types.
        rt->types().registerComponent<game::SimpleChaseView>("SimpleChaseView");
    }
    // Takes one or more JSON objects separated by commas, without the enclosing brackets, and
    // returns the load errors; an empty list means success.
    std::vector<std::string> load(const std::string& objects) {
        return rt->loadSceneFromJson(Json::parse("{\"objects\":[" + objects + "]}"), "T", "T.json");
    }
    // Gives null when the path names no object, so callers that dereference the result rely on the
    // scene having loaded.
    template <class T>
    T* get(const char* path) {
        GameObject* o = rt->findByPath(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    void gather() { RenderGather::gather(*rt, frame); }
    // Looks at Error entries only; a warning with the same text does not count.
    bool logged(const std::string& needle) const { return rt->log().contains(needle, Log::Level::Error); }
    // Uses EXPECT because the ASSERT macros need a function returning void. After a failure it
    // still returns a value, and the test goes on.
    Json read(const std::string& address) {
        Address a;
        std::string error;
        EXPECT_TRUE(Address::parse(address, a, error)) << error;
        Json v;
        EXPECT_TRUE(a.read(*rt, v, error)) << error;
        return v;
    }
    // A failed ASSERT here leaves only this helper, not the calling test, though the test is still
    // marked as failed.
    void write(const std::string& address, const Json& value) {
        Address a;
        std::string error;
        ASSERT_TRUE(Address::parse(address, a, error)) << error;
        LoadContext ctx;
        ASSERT_TRUE(a.write(*rt, nullptr, value, ctx)) << (ctx.errors.empty() ? "" : ctx.errors[0]);
    }
};

TEST_F(RenderScene, CheckSceneGathersWhatIsActiveWithItsPoseLayerAndMaterials) {
    auto errors = rt->loadSceneNow("RenderCheck");
    ASSERT_TRUE(errors.empty()) << errors[0];
    EXPECT_EQ(rt->log().count(Log::Level::Error), 0);
    gather();
    ASSERT_EQ(frame.cameras.size(), 2u);
    ASSERT_EQ(frame.lights.size(), 1u);
    EXPECT_EQ(frame.settings.sun, 0);
    EXPECT_EQ(frame.lights[0].type, LightType::Directional);
    EXPECT_EQ(frame.lights[0].shadows, LightShadows::Soft);
    EXPECT_FLOAT_EQ(frame.settings.ambientLight.r, 0.3f);
    // Every renderer on an active object, one draw per submesh: the switched-off one is missing.
    EXPECT_EQ(frame.draws.size(), 8u);
    for (const DrawItem& d : frame.draws) EXPECT_NE(d.material->color, Color(1, 0, 1, 1));

    const CameraView& main = frame.cameras[0];
    EXPECT_EQ(main.position, Vector3(0, 0, -10));
    EXPECT_EQ(main.clearFlags, CameraClearFlags::SolidColor);
    // Bits 9 and 10 are cleared and the other 30 stay set, so this camera draws every layer but
    // those two.
    EXPECT_EQ(main.cullingMask, ~((1u << 9) | (1u << 10)));
    const CameraView& mirror = frame.cameras[1];
    ASSERT_NE(mirror.targetTexture, nullptr);
    EXPECT_EQ(mirror.targetTexture->width(), 64);
    // The material that names the mirror's texture shows the very texture the camera draws into.
    auto* quad = get<MeshRenderer>("Mirror");
    EXPECT_EQ(quad->sharedMaterial()->mainTexture.get(), mirror.targetTexture);
    EXPECT_EQ(quad->sharedMaterial()->shader()->name(), "Unlit/Texture");
    EXPECT_EQ(get<MeshRenderer>("Lit")->sharedMaterial()->shader()->name(), "Diffuse");

    // Moving an object moves its draw; a disabled renderer drops out.
    rt->findByPath("Red")->transform().setPosition({-4, 1, 0});
    get<MeshRenderer>("Green")->setEnabled(false);
    gather();
    EXPECT_EQ(frame.draws.size(), 7u);
    bool found = false;
    for (const DrawItem& d : frame.draws)
        if (d.material->color == Color::red()) {
            found = true;
            // Sending the local origin through the draw's matrix yields its translation, which
            // must be the position just set.
            EXPECT_EQ(d.world.MultiplyPoint3x4({0, 0, 0}), Vector3(-4, 1, 0));
        }
    EXPECT_TRUE(found);
}

TEST_F(RenderScene, CullingMaskAndLayerDistancesDecideWhatACameraDraws) {
    ASSERT_TRUE(load(R"(
      {"name":"Cam","components":[{"type":"Camera","cullingMask":-9,"layerCullDistances":[0,0,0,0,0,20]}]},
      {"name":"Near","layer":5,"position":[0,0,10],"components":[{"type":"MeshFilter","primitive":"Cube"},{"type":"MeshRenderer"}]},
      {"name":"Far","layer":5,"position":[0,0,40],"components":[{"type":"MeshFilter","primitive":"Cube"},{"type":"MeshRenderer"}]},
      {"name":"Masked","layer":3,"position":[0,0,10],"components":[{"type":"MeshFilter","primitive":"Cube"},{"type":"MeshRenderer"}]},
      {"name":"Other","layer":0,"position":[0,0,100],"components":[{"type":"MeshFilter","primitive":"Cube"},{"type":"MeshRenderer"}]})")
                    .empty());
    gather();
    // Masked is among the four: gathering takes all active renderers, and the choice per camera is
    // left to the culler.
    ASSERT_EQ(frame.draws.size(), 4u);
    std::vector<uint32_t> visible;
    FrameCuller::cull(frame, frame.cameras[0], 4.0f / 3.0f, visible);
    // Draw indices follow the scene: Near 0, Far 1, Masked 2, Other 3. The mask -9 has every bit
    // set except bit 3, which hides Masked. Layer 5 has a limit of 20, so Far at 40 drops out.
    // Other's layer has 0, which means no limit of its own, so it stays at 100.
    EXPECT_EQ(visible, (std::vector<uint32_t>{0, 3}));  // Near and Other
    // The quality's draw distance is in the frame too.
    write("static:QualitySettings.drawDistance", 50);
    gather();
    // The same vector is passed again, so cull must replace its contents; appending would give 0,
    // 3, 0.
    FrameCuller::cull(frame, frame.cameras[0], 4.0f / 3.0f, visible);
    // Other at 100 lies beyond the new limit of 50, while Near at 10 is within both 50 and its
    // layer's 20.
    EXPECT_EQ(visible, (std::vector<uint32_t>{0}));
}

TEST_F(RenderScene, StaticSettingsAndQualityLevelsReachTheFrame) {
    write("static:RenderSettings.fog", true);
    // Enums are written through an address by name, not by number.
    write("static:RenderSettings.fogMode", "Linear");
    write("static:RenderSettings.fogDensity", 0.011);
    EXPECT_FLOAT_EQ(read("static:RenderSettings.fogDensity").get<float>(), 0.011f);
    write("static:QualitySettings.level", 0);
    gather();
    EXPECT_TRUE(frame.settings.fog);
    EXPECT_EQ(frame.settings.fogMode, FogMode::Linear);
    EXPECT_EQ(frame.quality.shadows, ShadowQuality::Disable);
    write("static:QualitySettings.level", 6);
    EXPECT_EQ(read("static:QualitySettings.level"), 6);
    EXPECT_EQ(read("static:QualitySettings.antiAliasing"), 8);
    // This has to come after the level is chosen, since choosing a level brings in its own value,
    // 8 here. The shadows below still come from level 6.
    write("static:QualitySettings.antiAliasing", 2);
    gather();
    EXPECT_EQ(frame.quality.antiAliasing, 2);
    EXPECT_EQ(frame.quality.shadows, ShadowQuality::All);
    EXPECT_EQ(read("static:QualitySettings.names").size(), 7u);
    // A scene's holder replaces the settings when it is switched on.
    ASSERT_TRUE(load(R"({"name":"S","components":[{"type":"RenderSettingsHolder","fog":true,
        "fogMode":"Exponential","fogDensity":0.0017,"fogColor":"#808080","qualityLevel":3,
        "skyboxMaterial":{"shader":"Skybox/Procedural"}}]})")
                    .empty());
    gather();
    // The Linear mode and the 0.011 density written earlier have given way to the holder's values.
    EXPECT_EQ(frame.settings.fogMode, FogMode::Exponential);
    EXPECT_FLOAT_EQ(frame.settings.fogDensity, 0.0017f);
    ASSERT_NE(frame.settings.skybox, nullptr);
    EXPECT_EQ(frame.settings.skybox->shader()->name(), "Skybox/Procedural");
    EXPECT_EQ(RenderGlobals::quality().getQualityLevel(), 3);
}

TEST_F(RenderScene, BadRenderDataIsReportedWithObjectAndFieldAndStillDraws) {
    struct Case {
        const char* component;
        const char* expected;
    };
    // Each expected text is searched for as a part of the logged message, so some rows give only
    // the object and field, and others only the reason.
    const Case cases[] = {
        {R"({"type":"MeshFilter","primitive":"Cone"})",
         "A: MeshFilter.primitive: unknown primitive \"Cone\""},
        {R"({"type":"MeshRenderer","materials":[{"shader":"Toon/Lit"}]})",
         "A: MeshRenderer.materials[0]: unknown shader \"Toon/Lit\""},
        {R"({"type":"MeshRenderer","materials":[{"mainTexture":"../../secret.png"}]})",
         "must be relative to the content folder and stay inside it"},
        {R"({"type":"MeshRenderer","materials":[{"mainTexture":"/etc/passwd"}]})", "must be relative"},
        {R"({"type":"MeshRenderer","materials":[{"mainTexture":"textures/none.png"}]})",
         "texture \"textures/none.png\""},
        {R"({"type":"MeshFilter","vertices":[[0,0,0],[1,0,0]],"triangles":[0,1,2]})", "A: MeshFilter."},
        {R"({"type":"Light","range":-1})", "A: Light.range"},
        {R"({"type":"ParticleSystem","startLifetime":-2})", "A: ParticleSystem.startLifetime"},
        {R"({"type":"RenderSettingsHolder","skyboxMaterial":{"shader":"Diffuse"}})", "is not a sky shader"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // A fresh runtime per case starts a new log, so a message from an earlier row cannot
        // satisfy this one.
        reset(1);
        auto errors = load(std::string(R"({"name":"A","components":[)") + c.component + "]}");
        // Bad values do not make the scene load fail: the returned list stays empty and the
        // complaint goes to the log as an Error.
        ASSERT_TRUE(errors.empty()) << errors[0];
        EXPECT_TRUE(logged(c.expected));
    }
    // An unknown shader still draws, in "Standard".
    reset(1);
    ASSERT_TRUE(load(R"({"name":"A","components":[{"type":"MeshFilter","primitive":"Cube"},
        {"type":"MeshRenderer","materials":[{"shader":"Toon/Lit","color":"#00FF00"}]}]})")
                    .empty());
    gather();
    ASSERT_EQ(frame.draws.size(), 1u);
    EXPECT_EQ(frame.draws[0].material->shader()->name(), "Standard");
    // The fallback replaces only the shader; the colour given in the record is kept.
    EXPECT_EQ(frame.draws[0].material->color, Color::green());
}

TEST_F(RenderScene, MaterialsNamedByTheGameResolveToOurShaders) {
    for (const char* name :
         {"Standard", "Mobile/Diffuse", "Diffuse", "Legacy Shaders/Transparent/Cutout/Diffuse"}) {
        MaterialRecord r;
        r.shader = name;
        std::string error;
        auto m = r.build("", error);
        // An unknown name would come back as "Standard", which the name check below catches. For
        // "Standard" itself only the empty error tells a real match from the fallback.
        EXPECT_TRUE(error.empty()) << name << ": " << error;
        EXPECT_EQ(m->shader()->name(), name);
    }
    MaterialRecord cut;
    cut.shader = "Legacy Shaders/Transparent/Cutout/Diffuse";
    std::string error;
    EXPECT_EQ(cut.build("", error)->shader()->blend(), BlendMode::Cutout);
}

TEST_F(RenderScene, SharedMaterialChangesReachEveryUserUntilOneTakesItsOwnCopy) {
    ASSERT_TRUE(rt->loadSceneNow("RenderCheck").empty());
    auto* a = get<MeshRenderer>("SharedA");
    auto* b = get<MeshRenderer>("SharedB");
    ASSERT_EQ(a->sharedMaterial(), b->sharedMaterial());
    // The change is made through the asset, not through a renderer, and must show in both users
    // because they hold the same material object.
    get<MaterialAsset>("Paint")->sharedMaterial()->color = Color::yellow();
    EXPECT_EQ(b->sharedMaterial()->color, Color::yellow());
    // material() makes a renderer's own copy; the other keeps the shared one.
    a->material()->color = Color::red();
    EXPECT_EQ(b->sharedMaterial()->color, Color::yellow());
    // From here on sharedMaterial() on a no longer gives the object that b uses.
    EXPECT_NE(a->sharedMaterial(), b->sharedMaterial());
    // Each renderer built from records has its own material even when the records are equal.
    ASSERT_TRUE(
        load(
            R"({"name":"X","components":[{"type":"MeshFilter","primitive":"Cube"},{"type":"MeshRenderer","materials":[{}]}]},
                        {"name":"Y","components":[{"type":"MeshFilter","primitive":"Cube"},{"type":"MeshRenderer","materials":[{}]}]})")
            .empty());
    EXPECT_NE(get<MeshRenderer>("X")->sharedMaterial(), get<MeshRenderer>("Y")->sharedMaterial());
}

TEST_F(RenderScene, MeshesFromPrimitivesInlineDataAndCodeWithTheirIndexFormats) {
    ASSERT_TRUE(load(R"({"name":"P","components":[{"type":"MeshFilter","primitive":"Cube"}]},
      {"name":"Q","components":[{"type":"MeshFilter","primitive":"Cube"}]},
      {"name":"T","components":[{"type":"MeshFilter","vertices":[[0,0,0],[0,1,0],[1,0,0]],"triangles":[0,1,2],
                                 "indexFormat":"UInt32","dynamic":true}]})")
                    .empty());
    auto* p = get<MeshFilter>("P");
    auto* q = get<MeshFilter>("Q");
    EXPECT_EQ(p->sharedMesh(), q->sharedMesh());  // one primitive instance for all
    // mesh() makes a private copy on its first call and installs it as the filter's mesh, which
    // the pointer checks below confirm. Writing to the shared primitive instead would alter every
    // object that uses it.
    Mesh* own = p->mesh();
    std::vector<Vector3> v = own->vertices();
    v[0] = {5, 5, 5};
    // The vertices are copied out, edited and set back as a whole, so the change passes through
    // the setter and its checks.
    own->setVertices(v);
    EXPECT_EQ(p->sharedMesh(), own);
    EXPECT_NE(q->sharedMesh()->vertices()[0], Vector3(5, 5, 5));  // the others are untouched
    EXPECT_EQ(p->mesh(), own);                                    // asking again keeps the copy

    const Mesh* t = get<MeshFilter>("T")->sharedMesh();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->indexFormat(), IndexFormat::UInt32);
    EXPECT_TRUE(t->isDynamic());
    EXPECT_EQ(t->normals().size(), 3u);  // computed when not given

    // A generated mesh too large for 16-bit indices is refused as 16-bit, with the reason.
    auto* big = get<MeshFilter>("T");
    // Filling the fields does not touch the current mesh; only Rebuild() turns them into a new
    // one.
    big->vertices.assign(70000, Vector3{});
    big->triangles = {0, 1, 69999};
    // Index 69999 is above 65535, the largest value 16 bits can hold.
    big->indexFormat = IndexFormat::UInt16;
    big->Rebuild();
    // A refused rebuild leaves no mesh at all: the triangle that was there before is not kept.
    EXPECT_EQ(big->sharedMesh(), nullptr);
    EXPECT_TRUE(logged("T: MeshFilter."));
    big->indexFormat = IndexFormat::UInt32;
    big->Rebuild();
    ASSERT_NE(big->sharedMesh(), nullptr);
    EXPECT_EQ(big->sharedMesh()->vertexCount(), 70000);
}

// Mesh files in the content folder: read once and shared, OBJ or the generators' binary form; damaged
// files and paths out of the folder are refused with the reason and draw nothing.
TEST_F(RenderScene, MeshFilesAreReadOnceSharedAndCheckedAgainstDamage) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "rodovia-meshfile-test";
    // Creates the parent folder as well, and accepts folders that are already there.
    std::filesystem::create_directories(dir / "m");
    Mesh quad;
    quad.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    quad.setUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    quad.setColors(std::vector<Color>(4, Color{1, 0, 0, 1}));
    // The quad's two triangles go into separate submeshes, so the round trip also checks that the
    // split between submeshes survives.
    quad.setTriangles(std::vector<int>{0, 1, 2}, 0);
    quad.setTriangles(std::vector<int>{0, 2, 3}, 1);
    // write() returns its error text, so an empty string means success.
    ASSERT_EQ(MeshFile::write((dir / "m/quad.rvm").string(), quad), "");
    const std::vector<uint8_t> bytes = MeshFile::encode(quad);
    // Leaves off the last 6 bytes to make a damaged file. The stream is a temporary, so it is
    // closed and flushed at the end of the statement, before anything loads the file.
    std::ofstream((dir / "m/cut.rvm").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() - 6));
    // OBJ counts vertices from 1, so this face uses the first three.
    std::ofstream(dir / "m/tri.obj") << "v 0 0 0\nv 0 1 0\nv 1 0 0\nf 1 2 3\n";

    // reset() would point the runtime at the source tree, so the steps are repeated here with the
    // temporary folder as content root. The types have to be registered again for the new runtime.
    rt.reset();
    rt = std::make_unique<Runtime>(Runtime::Options{dir.string(), 1});
    rt->log().echo = false;
    registerRenderTypes(rt->types());
    load(R"({"name":"A","components":[{"type":"MeshFilter","meshFile":"m/quad.rvm"}]},
      {"name":"B","components":[{"type":"MeshFilter","meshFile":"m/../m/quad.rvm"}]},
      {"name":"O","components":[{"type":"MeshFilter","meshFile":"m/tri.obj"}]},
      {"name":"Cut","components":[{"type":"MeshFilter","meshFile":"m/cut.rvm"}]},
      {"name":"Out","components":[{"type":"MeshFilter","meshFile":"../etc/passwd.obj"}]},
      {"name":"None","components":[{"type":"MeshFilter","meshFile":"m/missing.rvm"}]})");
    const Mesh* a = get<MeshFilter>("A")->sharedMesh();
    ASSERT_NE(a, nullptr);
    // B spells the path as "m/../m/quad.rvm". The equal pointers show that both spellings lead to
    // one loaded mesh, and that a ".." is accepted as long as the path stays inside the folder.
    EXPECT_EQ(a, get<MeshFilter>("B")->sharedMesh());
    EXPECT_EQ(a->vertices(), quad.vertices());
    EXPECT_EQ(a->uv(), quad.uv());
    EXPECT_EQ(a->colors(), quad.colors());
    EXPECT_EQ(a->subMeshCount(), 2);
    EXPECT_EQ(a->triangles(1), quad.triangles(1));
    // The quad was written without setting normals, so these four were computed rather than
    // supplied.
    EXPECT_EQ(a->normals().size(), 4u);
    EXPECT_EQ(a->bounds().size(), Vector3(1, 1, 0));
    // A change to one filter's mesh stays its own.
    get<MeshFilter>("A")->mesh()->setVertices(std::vector<Vector3>(4, Vector3{}));
    EXPECT_EQ(get<MeshFilter>("B")->sharedMesh()->vertices(), quad.vertices());

    ASSERT_NE(get<MeshFilter>("O")->sharedMesh(), nullptr);
    EXPECT_EQ(get<MeshFilter>("O")->sharedMesh()->vertexCount(), 3);
    for (const char* name : {"Cut", "Out", "None"})
        EXPECT_EQ(get<MeshFilter>(name)->sharedMesh(), nullptr) << name;
    EXPECT_TRUE(logged("Cut: MeshFilter.meshFile: mesh \"m/cut.rvm\": mesh file is truncated"));
    EXPECT_TRUE(logged("Out: MeshFilter.meshFile: mesh path \"../etc/passwd.obj\" must be relative"));
    EXPECT_TRUE(logged("None: MeshFilter.meshFile"));
    // Every cut of a valid file is refused, never read past its end.
    std::string error;
    // Tries every length from 0 to one byte short of the whole file; the complete file is the one
    // length left out, as it would decode.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_EQ(MeshFile::decode(bytes.data(), n, error), nullptr) << n;
    std::filesystem::remove_all(dir);
}

TEST_F(RenderScene, CameraMainAndScreenPointsFollowTheObject) {
    ASSERT_TRUE(load(R"({"name":"Other","components":[{"type":"Camera"}]},
      {"name":"Off","tag":"MainCamera","components":[{"type":"Camera","enabled":false}]},
      {"name":"Cam","tag":"MainCamera","position":[0,0,-10],"components":[{"type":"Camera","fieldOfView":60}]})")
                    .empty());
    // Other is passed over because it lacks the tag, and Off because its camera is disabled
    // although it has the tag and comes earlier.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject()->name, "Cam");
    // The camera stands at z = -10 and looks along +z, so the origin is on its axis: it lands on
    // the centre of the 160 by 120 screen, and z is the distance, 10.
    Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, 80, 1e-3);
    EXPECT_NEAR(s.y, 60, 1e-3);
    EXPECT_NEAR(s.z, 10, 1e-4);
    // The z passed in is the distance from the camera, not a world coordinate. Projecting the
    // point again must give back the same x.
    Vector3 back = cam->ScreenToWorldPoint({120, 30, 10});
    EXPECT_NEAR(cam->WorldToScreenPoint(back).x, 120, 1e-2);
    Ray r = cam->ScreenPointToRay({80, 60, 0});
    EXPECT_NEAR(r.direction.z, 1, 1e-4);
    cam->gameObject()->transform().setEulerAngles({0, 90, 0});
    // A yaw of 90° turns the view from +z to +x, and the centre ray must follow at once.
    EXPECT_NEAR(cam->ScreenPointToRay({80, 60, 0}).direction.x, 1, 1e-4);
    // A camera with a viewport measures in its part of the screen.
    cam->rect = {0.5f, 0.5f, 0.5f, 0.5f};
    // Half of the 160 pixel screen width is 80.
    EXPECT_EQ(cam->pixelWidth(), 80);
}

TEST_F(RenderScene, PostProcessingFollowsTheCameraOrItsEffectComponent) {
    ASSERT_TRUE(
        load(
            R"({"name":"A","components":[{"type":"Camera","postProcessing":{"enabled":true,"contrast":1.2}}]},
        {"name":"B","components":[{"type":"Camera","postProcessing":{"enabled":true}},
                                  {"type":"PostProcessEffect","settings":{"bloomIntensity":2,"bloom":true}}]})")
            .empty());
    gather();
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_TRUE(frame.cameras[0].postProcess.enabled);
    EXPECT_FLOAT_EQ(frame.cameras[0].postProcess.contrast, 1.2f);
    // B has both its own settings and an effect component; the bloom value below exists only in
    // the component, so the component's settings win.
    EXPECT_TRUE(frame.cameras[1].postProcess.enabled);
    EXPECT_FLOAT_EQ(frame.cameras[1].postProcess.bloomIntensity, 2.0f);
    get<PostProcessEffect>("B")->setEnabled(false);
    gather();
    // The camera's own settings still say enabled, yet the result is off: a PostProcessEffect on
    // the object decides even when it is disabled, with no return to the camera's values.
    EXPECT_FALSE(frame.cameras[1].postProcess.enabled);
}

TEST_F(RenderScene, LineStripsGoToWorldSpaceWithTheirWidthCurve) {
    ASSERT_TRUE(load(R"({"name":"Route","layer":8,"position":[10,0,0],"rotation":[90,0,0],"components":[
        {"type":"LineRenderer","useWorldSpace":false,"positions":[[0,0,0],[0,1,0],[0,2,0]],
         "widthCurve":[[0,2,0,0],[1,0.5,0,0]],"widthMultiplier":3,"alignment":"TransformZ",
         "startColor":"#FF0000","endColor":"#0000FF"}]},
        {"name":"One","components":[{"type":"LineRenderer","positions":[[0,0,0]]}]})")
                    .empty());
    gather();
    ASSERT_EQ(frame.lines.size(), 1u);  // a single point draws nothing
    const LineStripItem& l = frame.lines[0];
    ASSERT_EQ(l.points.size(), 3u);
    // The local point (0,2,0) becomes (0,0,2) under the 90° pitch, and the object's position then
    // adds 10 to x.
    EXPECT_NEAR(l.points[2].x, 10, 1e-5);
    EXPECT_NEAR(l.points[2].z, 2, 1e-5);  // local y turned onto world z by the 90° pitch
    // The width is the curve times the multiplier: 2 × 3 = 6 at the start and 0.5 × 3 = 1.5 at the
    // end.
    EXPECT_NEAR(l.widthAt(0), 6, 1e-4);
    EXPECT_NEAR(l.widthAt(1), 1.5f, 1e-4);
    EXPECT_EQ(l.alignment, LineAlignment::TransformZ);
    // The same pitch turns the object's local z axis onto world -y.
    EXPECT_NEAR(l.alignmentNormal.y, -1, 1e-5);
    EXPECT_EQ(l.layer, 8);
    auto* line = get<LineRenderer>("Route");
    // With five positions the valid indices are 0 to 4. SetPosition does not grow the line, so
    // index 9 only produces a warning.
    line->setPositionCount(5);
    line->SetPosition(4, {1, 2, 3});
    line->SetPosition(9, {1, 2, 3});
    EXPECT_EQ(line->GetPosition(4), Vector3(1, 2, 3));
    EXPECT_TRUE(rt->log().contains("LineRenderer.SetPosition: index 9", Log::Level::Warning));
}

// Runs `frames` frames of a scene with one particle system and returns its particles.
std::vector<ParticleSystem::Live> runParticles(RenderScene& s, uint64_t seed, int frames) {
    // The seed belongs to the runtime, so each run needs a new one to start from the same random
    // state.
    s.reset(seed);
    EXPECT_TRUE(s.load(R"({"name":"Smoke","position":[0,1,0],"components":[{"type":"ParticleSystem",
        "startLifetime":2,"startSpeed":3,"gravityModifier":0.5,"simulationSpace":"World",
        "emission":{"rateOverTime":50},"shapeAngle":20}]})")
                    .empty());
    // A fixed step keeps the run independent of the machine's speed, which the exact comparison of
    // positions needs.
    for (int i = 0; i < frames; ++i) s.rt->frame(1.0f / 60.0f);
    // The list is returned by value, so it stays valid when the next run's reset() destroys this
    // runtime.
    return s.get<ParticleSystem>("Smoke")->particles();
}

TEST_F(RenderScene, ParticlesAreTheSameForTheSameSeed) {
    auto a = runParticles(*this, 7, 60);
    auto b = runParticles(*this, 7, 60);
    auto c = runParticles(*this, 8, 60);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NEAR(static_cast<float>(a.size()), 50.0f, 1.0f);  // 50 per second for one second
    // Starts true only if the counts match, and one differing position is enough to clear it. The
    // index check in the loop guards against c being shorter than a.
    bool sameAsOther = a.size() == c.size();
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        if (i < c.size() && !(a[i].position == c[i].position)) sameAsOther = false;
    }
    EXPECT_FALSE(sameAsOther);
    // Particles leave along the cone (+z) and fall under gravity.
    for (const auto& p : a) EXPECT_GT(p.velocity.z, 0);
    // The first particle has fallen for about a second and the last has barely started; with a
    // lifetime of 2 neither has died. Their starting y speeds lie within about ±3 × sin 20° ≈
    // ±1.03, a spread the fall must outweigh.
    EXPECT_LT(a.front().velocity.y, a.back().velocity.y);
}

TEST_F(RenderScene, EmissionPlayStopAndTimeScaleControlTheParticles) {
    ASSERT_TRUE(load(R"({"name":"Fx","components":[{"type":"ParticleSystem","startLifetime":0.5,
        "emission":{"rateOverTime":20},"maxParticles":5},
        {"type":"Light"}],"children":[{"name":"Child","components":[{"type":"ParticleSystem","playOnAwake":false}]}]},
        {"name":"Once","components":[{"type":"ParticleSystem","looping":false,"duration":0.5,"startLifetime":1,
        "emission":{"rateOverTime":10}}]})")
                    .empty());
    auto* fx = get<ParticleSystem>("Fx");
    auto* child = get<ParticleSystem>("Fx/Child");
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    // Half a second at 20 per second would make about 10 particles, twice the cap.
    for (int i = 0; i < 30; ++i) rt->frame(1.0f / 60.0f);
    EXPECT_EQ(fx->particleCount(), 5);  // capped at maxParticles
    gather();
    ASSERT_EQ(frame.particles.size(), 2u);  // Fx and Once; the child has none yet
    EXPECT_EQ(frame.particles[0].particles.size(), 5u);

    fx->emission.enabled = false;
    // 40 frames are about 0.67 s, longer than the 0.5 s lifetime. Switching emission off does not
    // stop a looping system, so it still counts as playing.
    for (int i = 0; i < 40; ++i) rt->frame(1.0f / 60.0f);
    EXPECT_EQ(fx->particleCount(), 0);  // nothing new, the old ones died
    EXPECT_TRUE(fx->isPlaying());

    // Emission is switched back on before Stop(), so that the zero count afterwards is due to
    // Stop() and not to the disabled emission.
    fx->emission.enabled = true;
    fx->Stop();
    EXPECT_FALSE(fx->isPlaying());
    rt->frame(0.5f);
    EXPECT_EQ(fx->particleCount(), 0);
    fx->Play();  // with children
    EXPECT_TRUE(child->isPlaying());
    // Emit() adds its particles at once, without waiting for a frame.
    fx->Emit(3);
    EXPECT_EQ(fx->particleCount(), 3);
    // The time scale is global, so it has to go back to 1 below or the one-shot would stand still
    // as well.
    Time::setTimeScale(0);
    Vector3 before = fx->particles()[0].position;
    rt->frame(0.1f);
    EXPECT_EQ(fx->particles()[0].position, before);
    EXPECT_EQ(fx->particleCount(), 3);
    Time::setTimeScale(1);

    // A one-shot stops emitting after its duration and plays until its last particle is gone.
    auto* once = get<ParticleSystem>("Once");
    // The frames so far add up to about 1.67 s, not counting the paused one, which is more than
    // its 0.5 s of emission plus the 1 s lifetime.
    EXPECT_FALSE(once->isPlaying());  // it played while the frames above ran
    once->Play(false);
    // After 1 s emission has been over for half a second. It made at most 10 × 0.5 = 5 particles,
    // and the latest of them live until about 1.5 s, so the system still plays.
    for (int i = 0; i < 60; ++i) rt->frame(1.0f / 60.0f);  // 1 s
    EXPECT_TRUE(once->isPlaying());
    int count = once->particleCount();
    EXPECT_GT(count, 0);
    EXPECT_LE(count, 5);
    // At 2 s even the last particle has outlived its second.
    for (int i = 0; i < 60; ++i) rt->frame(1.0f / 60.0f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->particleCount(), 0);
}

TEST_F(RenderScene, FlaresFollowTheirLight) {
    ASSERT_TRUE(
        load(R"({"name":"Sun","rotation":[90,0,0],"components":[{"type":"Light","lightType":"Directional",
        "color":"#FF8000"},{"type":"LensFlare","brightness":0.5}]},
        {"name":"Lamp","position":[1,2,3],"components":[{"type":"Light","enabled":false},{"type":"LensFlare"}]},
        {"name":"Glow","position":[4,5,6],"components":[{"type":"LensFlare","size":0.2}]})")
            .empty());
    gather();
    // Glow has no light at all and still gets a flare; only a light that is present but switched
    // off hides one.
    ASSERT_EQ(frame.flares.size(), 2u);  // the lamp's light is off
    EXPECT_TRUE(frame.flares[0].directional);
    // For a directional flare the position holds a direction rather than a place in the scene.
    EXPECT_NEAR(frame.flares[0].position.y, 1, 1e-5);  // towards the sun that shines down
    // The colour is the light's own: 0x80 is 128, and the flare's brightness of 0.5 is not
    // multiplied into it.
    EXPECT_NEAR(frame.flares[0].color.g, 128.0f / 255.0f, 1e-3);
    EXPECT_EQ(frame.flares[1].position, Vector3(4, 5, 6));
    EXPECT_FLOAT_EQ(frame.flares[1].size, 0.2f);
}

TEST_F(RenderScene, ChaseViewSettlesBehindAndAboveItsTarget) {
    ASSERT_TRUE(load(R"({"name":"Truck","position":[0,0,0]},
        {"name":"Cam","components":[{"type":"Camera"},{"type":"SimpleChaseView","target":"Truck","distance":8,"height":3,"lookHeight":1.5}]})")
                    .empty());
    rt->frame(1.0f / 60.0f);
    Transform& cam = rt->findByPath("Cam")->transform();
    // The truck faces +z at the origin, so 8 behind and 3 above is (0, 3, -8).
    EXPECT_NEAR(Vector3::Distance(cam.position(), {0, 3, -8}), 0, 1e-3);  // snapped at start
    // The truck turns right and drives off: the view swings round behind it, smoothly.
    Transform& truck = rt->findByPath("Truck")->transform();
    truck.setEulerAngles({0, 90, 0});
    truck.setPosition({20, 0, 0});
    rt->frame(1.0f / 60.0f);
    // After the 90° turn the truck faces +x, so the place behind it is x = 20 - 8 = 12 at height
    // 3.
    EXPECT_GT(Vector3::Distance(cam.position(), {12, 3, 0}), 1.0f);  // not there in one frame
    for (int i = 0; i < 300; ++i) rt->frame(1.0f / 60.0f);
    EXPECT_NEAR(Vector3::Distance(cam.position(), {12, 3, 0}), 0, 0.05f);
    // The view aims at a point lookHeight, 1.5, above the truck's position, not at the position
    // itself.
    Vector3 toTruck = (Vector3{20, 1.5f, 0} - cam.position()).normalized();
    EXPECT_GT(Vector3::Dot(cam.forward(), toTruck), 0.999f);
    // Keeps its pace in a pause.
    Time::setTimeScale(0);
    truck.setPosition({40, 0, 0});
    for (int i = 0; i < 300; ++i) rt->frame(1.0f / 60.0f);
    // The truck is now at 40, so the view must reach 40 - 8 = 32. Getting there with the time
    // scale at 0 shows that it moves by unscaled time.
    EXPECT_NEAR(cam.position().x, 32, 0.05f);
}

}  // namespace

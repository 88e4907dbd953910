// The weather presets and the components around them: covered places, rain on the windows, lightning,
// the double flash, map lights, light shafts, the random sky and moving water.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/gl/GlRenderer.h"
#include "engine/input/InputTypes.h"
#include "engine/input/Text.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessEffect.h"
#include "engine/render/RenderGlobals.h"
#include "engine/render/RenderTypes.h"
#include "game/world/AguaMove1.h"
#include "game/world/ChangeSkybox.h"
#include "game/world/DesativaChuva.h"
#include "game/world/LightManager.h"
#include "game/world/LightShaft.h"
#include "game/world/Lightning.h"
#include "game/world/LuzesMapa.h"
#include "game/world/RainLights.h"
#include "game/world/TextureVideo.h"
#include "game/world/WeatherOperations.h"
#include "game/world/WeatherSky.h"
#include "game/world/WeatherTypes.h"
#include "game/world/WindscreenWiping.h"
#include "support/TempDir.h"

namespace world_test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Gives each test a fresh runtime with the input, physics, render, audio, animation and weather
// types in place. A test loads its scene from JSON, advances game time by frames, and then looks
// at objects by their path.
struct WeatherFixture : ::testing::Test {
    // Declared before the runtime, whose options take this folder's path; it is also destroyed
    // after the runtime.
    test_support::TempDir content;
    engine::Runtime rt{engine::Runtime::Options{content.file(""), 7, 0.02f}};

    WeatherFixture() {
        rt.log().echo = false;
        // Fog, ambient light, sky and quality are global rather than part of the runtime, so they
        // are reset before and after a test to keep one test's weather out of the next.
        engine::RenderGlobals::reset();
        engine::installInput(rt);
        // Scene files name components by type, so the types have to be registered before a scene
        // is loaded.
        engine::registerPhysicsTypes(rt.types());
        engine::PhysicsSystem::of(rt);
        engine::registerRenderTypes(rt.types());
        engine::registerAudioTypes(rt.types());
        engine::registerAnimTypes(rt.types());
        game::registerWeatherTypes(rt.types());
        // The scenes refer to this clip by name and so need no sound file. It holds 32000 samples,
        // four seconds at 8000 a second, long enough that a sound begun early in a test is still
        // going when it is checked.
        engine::ClipLibrary::add(
            std::make_shared<engine::AudioClip>("ambiente", 8000, 1, std::vector<float>(8000 * 4, 0.1f)));
    }
    ~WeatherFixture() override { engine::RenderGlobals::reset(); }

    // `objects` is the inside of a JSON array: one or more objects separated by commas, without
    // the brackets. A failed assertion here leaves this helper but not the test that called it.
    void load(const std::string& objects) {
        auto errors =
            rt.loadSceneFromJson(engine::Json::parse("{\"objects\":[" + objects + "]}"), "Test", "test.json");
        ASSERT_TRUE(errors.empty()) << errors.front();
        // Runs the pending starts now, so a test can look at the components before the first
        // frame.
        rt.flushStarts();
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
    // Runs until `seconds` of game time have passed since the scene started, in steps of `dt`.
    void until(double seconds, float dt = 0.01f) {
        while (rt.time().time + 1e-6 < seconds) rt.frame(dt);
    }
    GameObject* obj(const std::string& path) { return rt.findByPath(path); }
    template <class T>
    T* find(const std::string& path) {
        GameObject* o = obj(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Calls an operation by its name, with the arguments as a JSON array in order. The result is
    // false both for a name the component's type does not know and for arguments that leave an
    // error in the context.
    bool call(engine::Component* c, const std::string& op, engine::Json args = engine::Json::array()) {
        const engine::OperationInfo* info = c->type().findOperation(op);
        if (!info) return false;
        engine::LoadContext ctx;
        info->call(c, args, ctx);
        return ctx.ok();
    }
    // Looks for a part of the text in the whole log, so messages from loading the scene count too.
    bool logged(const std::string& part) {
        for (const auto& e : rt.log().entries())
            if (e.message.find(part) != std::string::npos) return true;
        return false;
    }
};

// ---------------------------------------------------------------------------------------------------------
// The presets

// The HUD's component takes the weather record as a second base, as this stand-in does.
class Funcoes : public engine::Component, public game::WeatherOperations {
    RV_COMPONENT(Funcoes)
};
// Both bases are described, so that the weather fields can be filled from the scene file and the
// weather operations called by name on this component.
RV_DESCRIBE(Funcoes) {
    RV_BASE(engine::Component);
    RV_BASE(game::WeatherOperations);
}

struct PresetFixture : WeatherFixture {
    // Has to come before loadWorld, whose scene gives the truck this component.
    PresetFixture() { rt.types().registerComponent<Funcoes>("Funcoes"); }

    void loadWorld() {
        auto light = [](const char* name, const char* type, float intensity) {
            return std::string(R"({"name":")") + name + R"(","components":[{"type":"Light","lightType":")" +
                   type + R"(","intensity":)" + std::to_string(intensity) + "}]}";
        };
        auto sound = [](const char* name) {
            return std::string(R"({"name":")") + name +
                   R"(","components":[{"type":"AudioSource","clip":"ambiente","loop":true,"playOnAwake":true}]})";
        };
        auto effect = [](const char* name) {
            return std::string(R"({"name":")") + name + R"(","components":[{"type":"PostProcessEffect"}]})";
        };
        // What belongs to rain or night mostly starts hidden and the dry road starts shown. Both
        // ambience sounds play on awake, so the first preset tested, rain, has to silence the two.
        // The truck's fields refer to the other objects by name, and each look of the sky is tied
        // to one of the three directional lights.
        load(std::string(R"(
            {"name":"Chuva","active":false,"components":[{"type":"ParticleSystem","simulationSpace":"World",
              "startSpeed":10,"startLifetime":1,"emission":{"rateOverTime":500},"velocityScale":0.03}]},
            {"name":"VidroMolhado","active":false},
            {"name":"LuzesNoite","active":false},
            {"name":"PistaMolhada","active":false},{"name":"PistaMolhada2","active":false},
            {"name":"PistaSeca"},{"name":"PistaSeca2"},
            {"name":"ParticulaAgua","active":false},
            {"name":"Agua","components":[{"type":"MaterialAsset","material":{"glossiness":0.7}}]},
            {"name":"AguaAmarelada","components":[{"type":"MaterialAsset","material":{"glossiness":0.7}}]},)") +
             light("LuzExterna", "Spot", 1) + "," + light("LDia", "Directional", 1.1f) + "," +
             light("LNoite", "Directional", 0.3f) + "," + light("LChuva", "Directional", 0.6f) + "," +
             sound("SomDia") + "," + sound("SomNoite") + "," + effect("Camera1") + "," + effect("Camera2") +
             "," + effect("CameLivre") + "," + effect("CameraPersona") + R"(,
            {"name":"Ceu","components":[{"type":"WeatherSky","looks":[
              {"light":"LDia","ambientLight":[0.35,0.38,0.42,1],"stars":0},
              {"light":"LNoite","ambientLight":[0.03,0.04,0.07,1],"stars":1},
              {"light":"LChuva","ambientLight":[0.22,0.23,0.25,1],"stars":0}],"litParticles":["Chuva"]}]},
            {"name":"Truck","components":[{"type":"Funcoes",
              "Chuva":"Chuva","VidroMolhado":"VidroMolhado","LuzesNoite":"LuzesNoite","LuzExterna":"LuzExterna",
              "SomDia":"SomDia","SomNoite":"SomNoite","LDia":"LDia","LNoite":"LNoite","LChuva":"LChuva",
              "Camera1":"Camera1","Camera2":"Camera2","CameLivre":"CameLivre","CameraPersona":"CameraPersona",
              "Agua":"Agua","AguaAmarelada":"AguaAmarelada",
              "DiaFog":[0.7,0.8,0.9,1],"ChuvaFog":[0.5,0.5,0.55,1],"NoiteFog":[0.02,0.03,0.06,1],
              "PistaMolhada":"PistaMolhada","PistaMolhada2":"PistaMolhada2","PistaSeca":"PistaSeca",
              "PistaSeca2":"PistaSeca2","ParticulaAgua":"ParticulaAgua"}]})");
    }
    Funcoes* funcoes() { return find<Funcoes>("Truck"); }
    // Asks for the object's own flag and not whether its parents are active; the objects asked
    // about here have no parents.
    bool shown(const char* n) { return obj(n)->activeSelf(); }
    // Takes the last component, which for the lights and camera effects of this scene is the
    // single one listed. Adding a second component to one of them would change what is checked.
    bool on(const char* n) { return obj(n)->components().back()->enabled(); }
    bool playing(const char* n) { return find<engine::AudioSource>(n)->isPlaying(); }
    float gloss(const char* n) { return find<engine::MaterialAsset>(n)->sharedMaterial()->glossiness; }
};

TEST_F(PresetFixture, EachPresetSetsEveryElementOfItsRow) {
    loadWorld();
    frames(2);
    // One row holds an operation and the whole state expected after it. The rows run in order on
    // the same scene, so each also checks the change from the row before.
    struct Row {
        const char* op;
        bool rain, nightLights, night, rainLight, dayPlays, nightPlays;
        float gloss, density;
        Color fog;
        float ambient;  // red channel of the ambient light the sky takes from the light in force
        float stars;
        float drops;  // red channel of new rain drops: their white times the ambient plus the light
    };
    // These repeat the truck's DiaFog, ChuvaFog and NoiteFog. Rain at night expects the night fog
    // and density, so night takes precedence over rain there.
    const Color day{0.7f, 0.8f, 0.9f, 1}, rain{0.5f, 0.5f, 0.55f, 1}, night{0.02f, 0.03f, 0.06f, 1};
    // Rain, then sun covers the way back from wet to dry; night after sun the sounds swapping.
    const Row rows[] = {
        {"AtivouChuva", true, true, false, true, false, false, 0.2f, 0.0017f, rain, 0.22f, 0, 0.82f},
        {"AtivouSol", false, false, false, false, true, false, 1.0f, 0.0017f, day, 0.35f, 0, 1},
        {"AtivouNoite", false, true, true, false, false, true, 0.2f, 0.011f, night, 0.03f, 1, 0.33f},
        {"AtivouNoiteChuva", true, true, true, false, false, true, 0.2f, 0.011f, night, 0.03f, 1, 0.33f},
        {"AtivouSol", false, false, false, false, true, false, 1.0f, 0.0017f, day, 0.35f, 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.op);
        ASSERT_TRUE(call(funcoes(), r.op));
        // Half a second lets the sky follow the light that was switched on and lets the rain, at
        // 500 drops a second, put particles in the air.
        frames(30);
        EXPECT_EQ(shown("Chuva"), r.rain);
        EXPECT_EQ(shown("VidroMolhado"), r.rain);
        EXPECT_EQ(shown("PistaMolhada"), r.rain);
        EXPECT_EQ(shown("PistaMolhada2"), r.rain);
        EXPECT_EQ(shown("PistaSeca"), !r.rain);
        EXPECT_EQ(shown("PistaSeca2"), !r.rain);
        EXPECT_EQ(shown("ParticulaAgua"), r.rain);
        EXPECT_EQ(shown("LuzesNoite"), r.nightLights);
        EXPECT_EQ(on("LuzExterna"), r.nightLights);
        // Exactly one directional light is on in every row: the day light needs neither night nor
        // rain, and rain at night keeps the night light rather than the rain light.
        const bool sun = !r.night && !r.rain;
        EXPECT_EQ(on("LDia"), sun);
        EXPECT_EQ(on("LNoite"), r.night);
        EXPECT_EQ(on("LChuva"), r.rainLight);
        EXPECT_EQ(playing("SomDia"), r.dayPlays);
        EXPECT_EQ(playing("SomNoite"), r.nightPlays);
        for (const char* e : {"Camera1", "Camera2", "CameLivre", "CameraPersona"})
            EXPECT_EQ(on(e), r.night) << e;
        EXPECT_FLOAT_EQ(gloss("Agua"), r.gloss);
        EXPECT_FLOAT_EQ(gloss("AguaAmarelada"), r.gloss);
        const engine::RenderSettings& rs = engine::RenderGlobals::settings();
        EXPECT_EQ(rs.fogMode, engine::FogMode::Exponential);
        EXPECT_FLOAT_EQ(rs.fogDensity, r.density);
        EXPECT_EQ(rs.fogColor, r.fog);
        EXPECT_FLOAT_EQ(rs.ambientLight.r, r.ambient);
        EXPECT_FLOAT_EQ(rs.stars, r.stars);
        // Rain particles fall only while the rain shows (inactive systems are not drawn at all).
        auto* drops = find<engine::ParticleSystem>("Chuva");
        EXPECT_EQ(drops->isActiveAndEnabled() && drops->particleCount() > 0, r.rain);
        // The expected red is the ambient red plus the intensity of the light in force, capped at
        // 1: rain gives 0.22 + 0.6 = 0.82, night 0.03 + 0.3 = 0.33, and sun 0.35 + 1.1 = 1.45,
        // hence 1.
        EXPECT_NEAR(drops->startColor.r, r.drops, 1e-4f);
        EXPECT_FLOAT_EQ(drops->startColor.a, 1);
    }
}

TEST_F(PresetFixture, AmbienceResumesWhereItWasPausedAndShadowsFollowTheSwitch) {
    loadWorld();
    frames(60);  // a second into the day ambience
    auto* day = find<engine::AudioSource>("SomDia");
    // About one second into a clip of four, so the loop point cannot blur the comparison below.
    const double at = day->time();
    call(funcoes(), "AtivouNoite");
    frames(30);
    call(funcoes(), "AtivouSol");
    EXPECT_TRUE(day->isPlaying());
    // Had the sound run on through the night it would stand near 1.5 s, and had it started over it
    // would stand at 0; the tolerance excludes both.
    EXPECT_NEAR(day->time(), at, 0.05) << "the day sound goes on from where the night paused it";

    // The shadow switch is checked with no frame in between, so it must act on the light at once.
    call(funcoes(), "AtivaSombra");
    EXPECT_EQ(find<engine::Light>("LDia")->shadows, engine::LightShadows::Soft);
    call(funcoes(), "DesativaSombra");
    EXPECT_EQ(find<engine::Light>("LDia")->shadows, engine::LightShadows::None);
}

// None of the truck's references is filled in, so every preset and the shadow switch have to cope
// with missing objects.
TEST_F(PresetFixture, AScenewithoutWeatherObjectsStillGetsItsFog) {
    load(R"({"name":"Truck","components":[{"type":"Funcoes"}]})");
    for (const char* op : {"AtivouSol", "AtivouNoite", "AtivouChuva", "AtivouNoiteChuva", "AtivaSombra"})
        EXPECT_TRUE(call(funcoes(), op)) << op;
    // AtivouNoiteChuva is the last preset to run, which is why the night density is expected; the
    // shadow switch after it must leave the fog alone.
    EXPECT_FLOAT_EQ(engine::RenderGlobals::settings().fogDensity, 0.011f);
}

// ---------------------------------------------------------------------------------------------------------
// Covered places

struct ShelterFixture : WeatherFixture {
    // The shelter's trigger is centred on the origin and reaches 5 m to either side in x and z.
    // The truck starts 30 m away and is one body with two separate box colliders, 2 m before and 2
    // m behind its origin, so it can stand half in and half out.
    void loadShelter() {
        load(R"(
            {"name":"Chuva","children":[{"name":"Gotas"}]},
            {"name":"Vidro","components":[{"type":"MeshRenderer"},{"type":"TextureVideo"}]},
            {"name":"Vidro2","components":[{"type":"MeshRenderer"},{"type":"TextureVideo"}]},
            {"name":"Abrigo","components":[{"type":"BoxCollider","isTrigger":true,"size":[10,6,10]},
              {"type":"DesativaChuva","Particula_Chuva":"Chuva/Gotas","Vidros":["Vidro","Vidro2"]}]},
            {"name":"Truck","tag":"Player","position":[30,0,0],
             "components":[{"type":"Rigidbody","isKinematic":true,"useGravity":false}],
             "children":[{"name":"Cab","tag":"Player","position":[0,0,2],"components":[{"type":"BoxCollider","size":[2,2,2]}]},
                         {"name":"Bed","tag":"Player","position":[0,0,-2],"components":[{"type":"BoxCollider","size":[2,2,2]}]}]})");
    }
    void moveTruck(float x, float z = 0) {
        obj("Truck")->transform().setPosition({x, 0, z});
        // The truck jumps rather than drives, and the physics needs some frames to notice that its
        // colliders entered or left the trigger.
        frames(3);
    }
    // True when the drops and both window effects are on. A false result means that at least one
    // is off, not that all are, so the test below also looks at the parts one by one.
    bool raining() {
        return obj("Chuva/Gotas")->activeSelf() && find<game::TextureVideo>("Vidro")->enabled() &&
               find<game::TextureVideo>("Vidro2")->enabled();
    }
};

TEST_F(ShelterFixture, RainStopsUnderCoverUntilTheLastPartOfTheTruckIsOut) {
    loadShelter();
    frames(2);
    EXPECT_TRUE(raining());
    moveTruck(0);
    EXPECT_TRUE(find<game::DesativaChuva>("Abrigo")->ToDentro);
    EXPECT_FALSE(obj("Chuva/Gotas")->activeSelf());
    EXPECT_FALSE(find<game::TextureVideo>("Vidro")->enabled());
    // Half out: the cab has left, the bed is still under the roof.
    moveTruck(0, -6.5f);
    EXPECT_FALSE(raining()) << "one collider leaving must not end the cover while another is inside";
    moveTruck(0, -30);
    EXPECT_TRUE(raining());
    // The component sets the rain every frame: hidden by something else, it shows again outside.
    obj("Chuva/Gotas")->SetActive(false);
    frames(1);
    EXPECT_TRUE(obj("Chuva/Gotas")->activeSelf());
}

TEST_F(ShelterFixture, ATruckSwitchedOffUnderCoverLetsTheRainBack) {
    loadShelter();
    moveTruck(0);
    ASSERT_FALSE(raining());
    // The truck disappears inside the zone instead of leaving it, so the cover must also end for
    // colliders that are switched off where they stand.
    obj("Truck")->SetActive(false);
    frames(3);
    EXPECT_TRUE(raining());
}

// ---------------------------------------------------------------------------------------------------------
// Rain on the windows

TEST_F(WeatherFixture, PictureSequenceLoopsWithTheClock) {
    game::TextureVideo v;
    // The pictures are not loaded here: frameAt depends on the number of names, the rate and the
    // time.
    v.frames.assign(10, "f.png");
    v.framesPerSecond = 10;
    // 5.3 s at 10 pictures a second is picture 53, and 53 modulo 10 is 3. Fractions are cut off,
    // so 0.99 s is still picture 9.
    EXPECT_EQ(v.frameAt(5.3), 3);
    EXPECT_EQ(v.frameAt(0.0), 0);
    EXPECT_EQ(v.frameAt(0.99), 9);
    v.framesPerSecond = 4;
    EXPECT_EQ(v.frameAt(2.6), 0) << "10 pictures at 4 a second: the 11th picture is the first again";
    v.frames.clear();
    // Without pictures there is nothing to take the remainder by, so -1 stands for no picture.
    EXPECT_EQ(v.frameAt(1), -1);
}

TEST_F(WeatherFixture, PictureSequenceShowsItsImagesAndSurvivesAMissingOne) {
    const std::vector<uint8_t> red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    // The pictures must exist before the scene is loaded, because the component looks for its
    // files as it starts.
    ASSERT_TRUE(engine::GlRenderer::writePng(content.file("a.png"), red, 1, 1).ok);
    ASSERT_TRUE(engine::GlRenderer::writePng(content.file("b.png"), blue, 1, 1).ok);
    load(R"({"name":"Vidro","components":[{"type":"MeshRenderer"},
            {"type":"TextureVideo","frames":["a.png","b.png","nada.png"],"framesPerSecond":2}]})");
    auto* video = find<game::TextureVideo>("Vidro");
    auto* renderer = find<engine::MeshRenderer>("Vidro");
    // The missing file is already reported before the first frame, with its position in the list.
    EXPECT_TRUE(logged("TextureVideo.frames[2]"));
    frames(1, 0.1f);
    ASSERT_EQ(video->shownFrame(), 0);
    const engine::Texture* first = renderer->sharedMaterial()->mainTexture.get();
    ASSERT_NE(first, nullptr);
    // At 2 pictures a second, 0.6 s falls in picture 1, 1.1 s in picture 2, which has no file, and
    // 1.6 s in picture 3, which wraps round to 0.
    until(0.6);
    EXPECT_EQ(video->shownFrame(), 1);
    const engine::Texture* second = renderer->sharedMaterial()->mainTexture.get();
    EXPECT_NE(second, first);
    until(1.1);
    EXPECT_EQ(video->shownFrame(), 2);
    EXPECT_EQ(renderer->sharedMaterial()->mainTexture.get(), second) << "the missing picture keeps the last";
    until(1.6);
    EXPECT_EQ(renderer->sharedMaterial()->mainTexture.get(), first);
}

TEST_F(WeatherFixture, WipersThinTheDropsAndTheRainBuildsThemUpAgain) {
    load(R"({"name":"Limpadores","components":[{"type":"Animator","enabled":false}]},
            {"name":"Vidro","components":[{"type":"MeshRenderer"},
              {"type":"WindscreenWiping","wipers":"Limpadores","wipedAlpha":0.2,"clearSeconds":0.8,"wetSeconds":4}]})");
    auto* wiping = find<game::WindscreenWiping>("Vidro");
    auto alpha = [&] { return find<engine::MeshRenderer>("Vidro")->sharedMaterial()->color.a; };
    // The wipers count as running while their Animator is enabled. It starts disabled, so a second
    // of rain leaves the glass fully wet.
    frames(10, 0.1f);
    EXPECT_FLOAT_EQ(alpha(), 1) << "wet glass without wipers";
    find<engine::Animator>("Limpadores")->setEnabled(true);
    frames(4, 0.1f);
    // Clearing takes 1 / 0.8 of wetness a second, so 0.4 s brings it from 1 to 0.5.
    EXPECT_NEAR(wiping->wetness(), 0.5f, 1e-4f);
    // Another second would go well below zero; wipedAlpha is the floor at which the wiping stops.
    frames(10, 0.1f);
    EXPECT_FLOAT_EQ(alpha(), 0.2f) << "wiped down to what stays between sweeps";
    find<engine::Animator>("Limpadores")->setEnabled(false);
    frames(8, 0.1f);
    // Wetting adds 1 / 4 a second, so 0.8 s adds 0.2 to the 0.2 that was left.
    EXPECT_NEAR(alpha(), 0.4f, 1e-4f) << "the rain covers the glass again, slower than the wipers clear it";
    frames(40, 0.1f);
    EXPECT_FLOAT_EQ(alpha(), 1);
}

// ---------------------------------------------------------------------------------------------------------
// Lightning and the double flash

TEST_F(WeatherFixture, LightningFlashesThenThundersThenGoesDarkAndStartsOverWhenEnabledAgain) {
    // Equal minimum and maximum values fix the dark pause at 2 s and the time after the thunder at
    // 0.5 s. What stays random is the wait between flash and thunder, and the times checked below
    // allow for its range.
    load(R"({"name":"Clarao","active":false},
            {"name":"Raios","components":[{"type":"AudioSource","playOnAwake":false},
              {"type":"Lightning","offMin":2,"offMax":2,"onMin":0.5,"onMax":0.5,
               "lightning":"Clarao","Thunder":["ambiente"]}]})");
    GameObject* flash = obj("Clarao");
    auto* source = find<engine::AudioSource>("Raios");
    until(1.95);
    EXPECT_FALSE(flash->activeSelf()) << "dark for the first pause";
    until(2.05);
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_FALSE(source->isPlaying()) << "the thunder comes after the flash";
    until(4.1);  // the flash lasts 0.25…2 s before the thunder
    // The thunder starts between 2.25 and 4 s and its clip lasts four seconds, so it is sounding
    // at 4.1 s whichever wait was drawn.
    EXPECT_TRUE(source->isPlaying());
    until(4.8);
    // The latest end of the flash is 2 + 2 + 0.5 = 4.5 s.
    EXPECT_FALSE(flash->activeSelf()) << "dark at most 0.5 s after the thunder";

    // Switched off in the middle of the next flash: the flash goes out with it.
    until(6.1);
    // An assertion that stops the test, because switching off a flash that is already dark would
    // prove nothing.
    ASSERT_TRUE(flash->activeSelf());
    auto* lightning = find<game::Lightning>("Raios");
    lightning->setEnabled(false);
    // No frame runs in between: disabling the component itself has to hide the flash, since its
    // timing no longer runs afterwards.
    EXPECT_FALSE(flash->activeSelf());
    frames(100);
    EXPECT_FALSE(flash->activeSelf());
    // Back on: a whole dark pause first.
    const double back = rt.time().time;
    lightning->setEnabled(true);
    // The two checks lie 0.1 s either side of the 2 s pause, counted from the moment of enabling
    // and not from where the old sequence stopped.
    until(back + 1.9);
    EXPECT_FALSE(flash->activeSelf());
    until(back + 2.1);
    EXPECT_TRUE(flash->activeSelf());
}

TEST_F(WeatherFixture, DoubleFlashBlinksTwiceEveryPeriodAndAgainAfterTheRainReturns) {
    load(R"({"name":"Chuva","children":[{"name":"Nuvem","components":[{"type":"Light","intensity":0},
             {"type":"RainLights","minTime":0.1,"maxTime":1,"rLight":"Chuva/Nuvem","maxIntensity":3}]}]})");
    // maxTime is the dark wait and minTime the length of each blink and of the gap between them.
    // The light goes on at 1.0, off at 1.1, on at 1.2 and off at 1.3; the next wait ends at 1.3 +
    // 1 = 2.3 s. The checks sit 0.05 s away from these edges.
    auto* light = find<engine::Light>("Chuva/Nuvem");
    // (time, intensity) through one period: on, off, on, off, then dark until the next.
    const std::pair<double, float> timeline[] = {{0.95, 0}, {1.05, 3}, {1.15, 0}, {1.25, 3},
                                                 {1.35, 0}, {2.25, 0}, {2.35, 3}};
    for (auto [t, expected] : timeline) {
        until(t);
        EXPECT_FLOAT_EQ(light->intensity, expected) << "at " << t << " s";
    }
    // The rain switched off and on again: the flashes come back.
    obj("Chuva")->SetActive(false);
    // The light was lit at the last check, 2.35 s, so a zero with no frame in between shows that
    // switching the rain off also puts the light out.
    EXPECT_FLOAT_EQ(light->intensity, 0);
    frames(10);
    obj("Chuva")->SetActive(true);
    const double back = rt.time().time;
    // The sequence starts over with a full wait of 1 s, so the first blink runs from 1.0 to 1.1 s
    // after the return.
    until(back + 1.05);
    EXPECT_FLOAT_EQ(light->intensity, 3);
}

// ---------------------------------------------------------------------------------------------------------
// Map lights

TEST_F(WeatherFixture, MapLightFadesInNearThePlayersSensorAndSwitchesOffWhenFar) {
    // The lamp's zone reaches 20 m to either side of the origin and the sensor, marked by its tag,
    // starts 100 m away. The light sits on a child object that starts hidden, so the lamp has to
    // switch on the object as well as raise the intensity.
    load(R"({"name":"Poste","components":[{"type":"BoxCollider","isTrigger":true,"size":[40,10,40]},
              {"type":"LuzesMapa","Luz":"Poste/Luz"}],
             "children":[{"name":"Luz","active":false,"components":[{"type":"Light","intensity":0,"range":25}]}]},
            {"name":"Sensor","tag":"LuzMapa","position":[100,0,0],
             "components":[{"type":"Rigidbody","isKinematic":true,"useGravity":false},
                           {"type":"SphereCollider","isTrigger":true,"radius":2}]})");
    auto* lamp = find<game::LuzesMapa>("Poste");
    auto* light = find<engine::Light>("Poste/Luz");
    frames(10, 0.1f);
    EXPECT_FALSE(lamp->Ativa);
    EXPECT_FALSE(obj("Poste/Luz")->activeSelf());

    obj("Sensor")->transform().setPosition({0, 0, 0});
    frames(1, 0.1f);
    ASSERT_TRUE(lamp->Ativa);
    // Each frame closes a share of the gap to 2 equal to the frame time.
    float before = light->intensity;
    frames(1, 0.1f);
    // For example, from 0.2 a frame of 0.1 s adds a tenth of the missing 1.8 and gives 0.38.
    EXPECT_NEAR(light->intensity, before + (2 - before) * 0.1f, 1e-5f);
    // The gap to 2 shrinks by a tenth each frame; after 40 frames about 1.5 % of it is left, which
    // is well inside the limit of 1.9.
    frames(40, 0.1f);
    EXPECT_GT(light->intensity, 1.9f);
    EXPECT_TRUE(obj("Poste/Luz")->activeSelf());

    obj("Sensor")->transform().setPosition({100, 0, 0});
    frames(2, 0.1f);
    EXPECT_FALSE(lamp->Ativa);
    // The child must stay active for as long as the light is visibly fading. The loop ends when
    // the intensity reaches 0.1, so it depends on the fade really getting there.
    while (light->intensity > 0.1f) {
        EXPECT_TRUE(obj("Poste/Luz")->activeSelf()) << light->intensity;
        frames(1, 0.1f);
    }
    EXPECT_FALSE(obj("Poste/Luz")->activeSelf()) << "off once at 0.1 or below";
}

// Night falls with the player already among the lamps: the lamps switched on with the night lights see the
// sensor that is already inside their zones.
TEST_F(WeatherFixture, MapLightsSwitchedOnAroundThePlayerLightUp) {
    load(R"({"name":"LuzesNoite","active":false,"children":[
              {"name":"Poste","components":[{"type":"BoxCollider","isTrigger":true,"size":[40,10,40]},
                {"type":"LuzesMapa","Luz":"LuzesNoite/Poste/Luz"}],
               "children":[{"name":"Luz","active":false,"components":[{"type":"Light","intensity":0}]}]}]},
            {"name":"Sensor","tag":"LuzMapa","components":[{"type":"Rigidbody","isKinematic":true,"useGravity":false},
                           {"type":"SphereCollider","isTrigger":true,"radius":2}]})");
    // The sensor stands at the lamp's place from the beginning and does not move afterwards, so no
    // later movement can make it enter the zone.
    frames(10, 0.1f);
    obj("LuzesNoite")->SetActive(true);
    frames(20, 0.1f);
    EXPECT_TRUE(find<game::LuzesMapa>("LuzesNoite/Poste")->Ativa);
    EXPECT_TRUE(obj("LuzesNoite/Poste/Luz")->activeSelf());
}

TEST_F(WeatherFixture, MapLightOnItsOwnObjectIsASetUpError) {
    // A lamp goes dark by switching off the object that holds its light. If that were the lamp's
    // own object, the lamp would switch itself off too and could not react to the sensor again, so
    // the component refuses this set-up and disables itself.
    load(R"({"name":"Poste","components":[{"type":"Light"},{"type":"LuzesMapa","Luz":"Poste"}]})");
    frames(1);
    EXPECT_FALSE(find<game::LuzesMapa>("Poste")->enabled());
    EXPECT_TRUE(logged("LuzesMapa.Luz must sit on a child object"));
}

// ---------------------------------------------------------------------------------------------------------
// Light shafts

TEST_F(WeatherFixture, LightShaftFadesAgainstTheCameraOnlyWhileOnScreen) {
    // The camera stands 150 m away looking at the shaft. Beyond startDistance, 100 m, the shaft
    // fades in and nearer it fades out, by 0.5 a second, or 0.05 for each frame of 0.1 s.
    load(R"({"name":"Main Camera","tag":"MainCamera","position":[0,2,-150],"components":[{"type":"Camera"}]},
            {"name":"Feixes","components":[{"type":"LightManager","lighShaft":["Feixe"]}]},
            {"name":"Feixe","position":[0,2,0],"components":[{"type":"MeshFilter","primitive":"Cube"},
              {"type":"MeshRenderer","materials":[{"shader":"Particles/Additive","color":[1,1,1,0.5]}]},
              {"type":"LightShaft","startDistance":100,"fadeSpeed":0.5}]})");
    auto* shaft = find<game::LightShaft>("Feixe");
    auto* manager = find<game::LightManager>("Feixes");
    EXPECT_EQ(manager->target, &obj("Main Camera")->transform());
    auto alpha = [&] { return shaft->mr->sharedMaterial()->color.a; };
    EXPECT_EQ(shaft->target, nullptr) << "the camera is taken one frame after the start";
    frames(1, 0.1f);
    ASSERT_EQ(shaft->target, &obj("Main Camera")->transform());
    EXPECT_FLOAT_EQ(alpha(), 0.5f) << "nothing measured before the camera is known";
    frames(1, 0.1f);
    EXPECT_TRUE(shaft->canCompute);
    frames(10, 0.1f);
    EXPECT_NEAR(shaft->distance, 150, 1e-3);
    // Ten steps of 0.05 are enough to go from 0.5 to 1. The upper limit of 1.06 leaves room for
    // the one step past 1.
    EXPECT_GT(alpha(), 0.99f) << "far: it fades in (and may pass 1 by one step)";
    EXPECT_LT(alpha(), 1.06f);

    obj("Main Camera")->transform().setPosition({0, 2, -50});
    // At 50 m the shaft fades out: four steps take 0.2 off, from about 1 to about 0.8. The
    // tolerance of 0.06 covers one step more or less.
    frames(4, 0.1f);
    const float fading = alpha();
    EXPECT_NEAR(fading, 0.8f, 0.06f);
    // The camera turns away: the shaft keeps its alpha.
    obj("Main Camera")->transform().setRotation(engine::Quaternion::Euler(0, 180, 0));
    // Ten more steps would take off another 0.5, so an unchanged alpha shows that the fade has
    // stopped and is not merely slow.
    frames(10, 0.1f);
    EXPECT_FALSE(shaft->canCompute);
    EXPECT_FLOAT_EQ(alpha(), fading);
}

TEST_F(WeatherFixture, LightManagerPointsEveryShaftAtItsTarget) {
    load(R"({"name":"Main Camera"},{"name":"Outro"},
            {"name":"Feixes","components":[{"type":"LightManager","lighShaft":["A","B"]}]},
            {"name":"A","components":[{"type":"MeshRenderer"},{"type":"LightShaft"}]},
            {"name":"B","components":[{"type":"MeshRenderer"},{"type":"LightShaft"}]})");
    auto* manager = find<game::LightManager>("Feixes");
    ASSERT_TRUE(call(manager, "SetTarget", engine::Json::array({"Outro"})));
    // No frame has run, and a shaft takes the camera by itself a frame after its start at the
    // earliest, so these targets can only come from the manager.
    EXPECT_EQ(find<game::LightShaft>("A")->target, &obj("Outro")->transform());
    EXPECT_EQ(find<game::LightShaft>("B")->target, &obj("Outro")->transform());
}

// ---------------------------------------------------------------------------------------------------------
// The random sky and moving water

TEST_F(WeatherFixture, RandomSkyPutsTheChosenMaterialUpAndShowsItsNumber) {
    load(R"({"name":"Ceu","components":[{"type":"ChangeSkybox","skyboxNumber":"Numero","skybox":[
              {"shader":"Skybox/Procedural","name":"a"},{"shader":"Skybox/Procedural","name":"b"},
              {"shader":"Skybox/Procedural","name":"c"}]}]},
            {"name":"Numero","components":[{"type":"Text"}]},
            {"name":"Vazio","components":[{"type":"ChangeSkybox"}]})");
    auto* sky = find<game::ChangeSkybox>("Ceu");
    std::vector<bool> seen(3, false);
    // If the draw is even, the chance that 40 draws miss one of the three skies is far below one
    // in a hundred thousand.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(call(sky, "ChangeSB"));
        const auto& chosen = engine::RenderGlobals::settings().skybox;
        ASSERT_NE(chosen, nullptr);
        const std::string number = find<engine::Text>("Numero")->text;
        // Stops the test on any other text, because the lines below turn it into a number and use
        // that as an index.
        ASSERT_TRUE(number == "0" || number == "1" || number == "2") << number;
        // The materials are named a, b and c in list order, so number 1 must go with b: the number
        // shown and the sky in force have to come from the same draw.
        EXPECT_EQ(chosen->name, std::string(1, static_cast<char>('a' + std::stoi(number))));
        seen[static_cast<size_t>(std::stoi(number))] = true;
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, true, true}));
    // An empty list leaves the sky as it was.
    const auto before = engine::RenderGlobals::settings().skybox;
    EXPECT_TRUE(call(find<game::ChangeSkybox>("Vazio"), "ChangeSB"));
    EXPECT_EQ(engine::RenderGlobals::settings().skybox, before);
}

TEST_F(WeatherFixture, WaterSlidesTheSharedMaterialWhileDrawn) {
    // The lake and the river use the same material asset, and only the lake has the components
    // that move it. AguaMove has no rate in the scene and so runs at its default.
    load(R"({"name":"Material","components":[{"type":"MaterialAsset"}]},
            {"name":"Lago","components":[{"type":"MeshRenderer","sharedMaterials":["Material"]},
              {"type":"AguaMove"},{"type":"AguaMove1","uvAnimationRate":[0,-0.1]}]},
            {"name":"Rio","components":[{"type":"MeshRenderer","sharedMaterials":["Material"]}]})");
    auto* move = find<game::AguaMove>("Lago");
    frames(20, 0.05f);
    // Twenty frames of 0.05 s make one second, so the expected offset equals the rate per second:
    // 0.05 in x here and -0.1 in y for the second component.
    EXPECT_NEAR(move->uvOffset.x, 0.05f, 1e-5f);
    // The second component writes after the first: the offset in force is its own.
    auto* shared = find<engine::MaterialAsset>("Material")->sharedMaterial().get();
    EXPECT_NEAR(shared->getTextureOffset("_MainTex").y, -0.1f, 1e-5f);
    EXPECT_EQ(find<engine::MeshRenderer>("Rio")->sharedMaterial(), shared) << "the river moves with the lake";

    find<engine::MeshRenderer>("Lago")->setEnabled(false);
    frames(20, 0.05f);
    // After two seconds in total the offset is 2 * 0.05 = 0.1, although the renderer was off for
    // the second one.
    EXPECT_NEAR(move->uvOffset.x, 0.1f, 1e-5f) << "the offset runs on";
    EXPECT_NEAR(shared->getTextureOffset("_MainTex").y, -0.1f, 1e-5f) << "an undrawn renderer is left alone";
}

// Rain drops are drawn as streaks along their fall.
TEST_F(WeatherFixture, RainDropsStreakAlongTheirVelocity) {
    // Turning by 90 degrees about x points the emitter straight down, and a shape angle of 0 takes
    // away any sideways spread.
    load(
        R"({"name":"Chuva","rotation":[90,0,0],"components":[{"type":"ParticleSystem","simulationSpace":"World",
             "startSpeed":10,"shapeAngle":0,"emission":{"rateOverTime":100},"velocityScale":0.05}]})");
    // Ten frames are a sixth of a second, about 16 drops at 100 a second, so the batch is not
    // empty.
    frames(10);
    engine::ParticleBatch batch;
    find<engine::ParticleSystem>("Chuva")->fill(batch);
    ASSERT_FALSE(batch.particles.empty());
    for (const engine::Particle& p : batch.particles) {
        // The streak is the velocity times velocityScale: 10 * 0.05 = 0.5, pointing downwards and
        // hence negative.
        EXPECT_NEAR(p.stretch.y, -0.5f, 0.02f);
        EXPECT_NEAR(p.stretch.x, 0, 1e-3f);
    }
}

}  // namespace
}  // namespace world_test

// One frame of a truck's lights, sounds, smoke, dust and tyre marks, beside the same truck's physics
// work (one frame holding exactly one physics step, without the effects parts). The truck is driven
// hard round a circle on dirt with its lights, signals and beacon on, so every part does its full
// work. Compare Effects / Physics for the cost of the presentation per vehicle per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "game/presentation/PresentationEffectsTypes.h"
#include "game/presentation/VehicleDamage.h"
#include "game/presentation/VehicleLights.h"
#include "game/presentation/VehicleParticles.h"
#include "game/presentation/VehicleSkidMarks.h"
#include "game/presentation/VehicleSounds.h"
#include "game/vehicle/RodoVehicleController.h"
#include "game/vehicle/VehicleCommands.h"
#include "game/vehicle/VehicleSceneLink.h"
#include "game/vehicle/VehicleTypes.h"
#include "support/FakeSceneController.h"

using namespace engine;
using game::RodoVehicleController;

namespace {

// Serves as both the frame length and the fixed physics step, which is what makes one frame hold
// one step. Changing only one of the two uses would break that.
constexpr float kStep = 0.02f;

// Holds a runtime with one truck assembled in code. The flag decides only whether dress() runs;
// ground, body, wheels, inputs and the settling frames are the same either way, so the two
// benchmarks drive the same truck.
struct World {
    std::unique_ptr<Runtime> rt;
    RodoVehicleController* v = nullptr;

    explicit World(bool effects) {
        Runtime::Options o;
        o.contentDir = std::string(RODOVIA_SOURCE_DIR) + "/content";
        o.fixedDeltaTime = kStep;
        rt = std::make_unique<Runtime>(o);
        rt->log().echo = false;
        // Component types are registered before the first object is created, since the set-up
        // below adds them to objects.
        registerPhysicsTypes(rt->types());
        registerRenderTypes(rt->types());
        game::registerVehicleTypes(rt->types());
        game::registerPresentationEffectsTypes(rt->types());
        rt->types().registerComponent<test_support::FakeSceneController>("FakeSceneController");
        rt->time().fixedDeltaTime = kStep;
        // No vehicle is current: nothing drives them but the benchmark.
        rt->CreateGameObject("Link")->AddComponent<test_support::FakeSceneController>()->currentVehicle = -1;
        GameObject* ground = rt->CreateGameObject("Ground");
        ground->tag = "Dirt";
        // The box is 1 high and centred at -0.5, so its top lies at y = 0. Its tag matches the
        // ground entries that dress() fills in.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
        // A constant 8000-sample clip, stored under the name that clip() gives its sources and
        // added before dress() creates them.
        ClipLibrary::add(std::make_shared<AudioClip>("b_loop", 8000, 1, std::vector<float>(8000, 0.1f)));

        GameObject* car = rt->CreateGameObject("Truck");
        // The truck stays inactive until its wheels, slots and optional effects are complete, so
        // nothing on it starts half configured.
        car->SetActive(false);
        car->transform().setPosition({0, 1, 0});
        car->AddComponent<Rigidbody>();
        auto* body = car->AddComponent<BoxCollider>();
        body->size = {2.4f, 1.5f, 7};
        // The box spans 0.45 to 1.95 above the truck's origin (1.2 minus and plus 0.75), which
        // leaves room below it for the wheels.
        body->center = {0, 1.2f, 0};
        v = car->AddComponent<RodoVehicleController>();
        v->NomeParaSalvar = "BenchFuel";
        // The three arrays share one index: right front, left front, right rear, left rear.
        // Reorder them together, because the steering choice in the loop also relies on the front
        // pair coming first.
        game::WheelClass* slots[4] = {&v->_wheels.rightFrontWheel, &v->_wheels.leftFrontWheel,
                                      &v->_wheels.rightRearWheel, &v->_wheels.leftRearWheel};
        const Vector3 at[4] = {{1.1f, 0, 2.5f}, {-1.1f, 0, 2.5f}, {1.1f, 0, -2.5f}, {-1.1f, 0, -2.5f}};
        const char* names[4] = {"RF", "LF", "RR", "LR"};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = rt->CreateGameObject(names[i], &car->transform());
            w->transform().setLocalPosition(at[i]);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->radius = 0.5f;
            slots[i]->wheelCollider = wc;
            slots[i]->wheelTurn = i < 2;
        }
        // Has to follow the creation of the controller, whose settings dress() writes through v,
        // and precede activation.
        if (effects) dress(car);
        car->SetActive(true);
        v->EnterInVehicle(true);
        v->theEngineIsRunning = true;
        v->handBrakeTrue = false;
        // Full throttle with steady steering. These inputs are never changed afterwards, so the
        // truck is still circling when timing starts, after 300 steps of 0.02 s, or 6 simulated
        // seconds.
        v->verticalInput = 1;
        v->horizontalInput = 0.6f;
        for (int i = 0; i < 300; ++i) rt->frame(kStep);  // up to speed, sliding round
    }

    // Makes a new source object on each call, outside the truck's hierarchy. It does not play on
    // awake, so it stays silent until something starts it.
    GameObject* clip() {
        GameObject* c = rt->CreateGameObject("Clip");
        auto* s = c->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = "b_loop";
        return c;
    }
    GameObject* light(GameObject* car) {
        GameObject* l = rt->CreateGameObject("Lamp", &car->transform());
        l->AddComponent<Light>();
        return l;
    }
    // A bare child without a renderer, enough to fill the model slots of the light settings.
    GameObject* lamp(GameObject* car) { return rt->CreateGameObject("Model", &car->transform()); }
    GameObject* smoke(GameObject* car) {
        GameObject* s = rt->CreateGameObject("Smoke", &car->transform());
        s->AddComponent<ParticleSystem>();
        return s;
    }

    // Adds the five effect components, then fills the controller settings with lamps, sounds,
    // emitters and ground entries. Every ground entry uses the tag "Dirt", the one on the ground
    // box, so the entries can match wherever the truck drives.
    void dress(GameObject* car) {
        car->AddComponent<game::VehicleLights>();
        car->AddComponent<game::VehicleSounds>();
        car->AddComponent<game::VehicleParticles>();
        car->AddComponent<game::VehicleDamage>();
        car->AddComponent<game::VehicleSkidMarks>();
        game::VehicleLightsClass& L = v->_lights;
        L.mainLights.lights = {light(car), light(car)};
        L.mainLights.meshesLightOn_low = lamp(car);
        L.mainLights.meshesLightOn_high = lamp(car);
        L.mainLights.meshesLightOff = lamp(car);
        // These values are matched to the members by position, in declaration order, so adding or
        // moving a member in that class means revising this line and the flashing lights below.
        L.brakeLights = {1, false, {1, 0, 0, 1}, 3, {light(car), light(car)}, {lamp(car)}, {lamp(car)}};
        L.flashingLights.rightFlashingLight = {{light(car)}, {lamp(car)}, {lamp(car)}};
        L.flashingLights.leftFlashingLight = {{light(car)}, {lamp(car)}, {lamp(car)}};
        L.extraLights.lights = {light(car)};
        L.extraLights.lightEffect = game::ExtraLightsClass::TipoLuz::Siren;
        game::VehicleSoundsClass& S = v->_sounds;
        // The chain calls clip() once, so all six slots point at the same object and source.
        S.engineSound = S.hornSound = S.blinkingSound = S.windSound = S.airBrakeSound = S.wheelImpactSound =
            clip();
        v->_groundSounds.standardSkidSound = clip();
        game::GroundSoundsClass dirt;
        dirt.groundTag = "Dirt";
        // Rolling and skidding share one source too, separate from the skid sound above.
        dirt.groundSound = dirt.skiddingSound = clip();
        v->_groundSounds.groundSounds = {dirt};
        v->_particles.damageSmoke = {smoke(car)};
        v->_particles.exhaustSmoke = {{smoke(car), 300}};
        GameObject* dust = rt->CreateGameObject("Dust");
        dust->AddComponent<ParticleSystem>();
        // Switched off so that this object emits nothing by itself.
        dust->SetActive(false);
        v->wheelDustParticle = dust;
        game::DustParticleClass kind;
        kind.groundTag = "Dirt";
        kind.criticalVelocity = 1;
        v->_groundParticles = {kind};
        v->skidMarksShader = "Particles/Alpha Blended";
        game::OtherGroundClass mud;
        mud.groundTag = "Dirt";
        mud.continuousMarking = true;  // every frame writes a cross-section per wheel
        v->_skidMarks.otherGround = {mud};
    }
};

// The truck's physics work: one frame holding one physics step, no effects parts.
void Physics(benchmark::State& state) {
    // Built outside the loop, so neither construction nor the settling frames are timed.
    World w(false);
    for (auto _ : state) w.rt->frame(kStep);
    // Read after the loop to show that the truck was really under way; a value near zero would
    // mean the steps timed a standing truck.
    state.counters["kmh"] = w.v->KMh;
}
BENCHMARK(Physics);

// The effects parts' work of one frame for the same truck: sounds, lights, particles, dents, marks.
void Effects(benchmark::State& state) {
    // The loop calls the parts directly and runs no frame, so physics time is not included and the
    // truck keeps the motion it had after set-up.
    World w(true);
    RodoVehicleController& v = *w.v;
    game::VehiclePresentation& p = v.presentation();
    // Toggles depend on the state they find. The library may call this function several times
    // while choosing an iteration count, but each call builds a new World, so the switches start
    // from the same state.
    game::VehicleCommands::ToggleHazards(v);
    game::VehicleCommands::CycleMainLights(v);
    game::VehicleCommands::ToggleExtraLights(v);
    for (auto _ : state) {
        p.sounds(v);
        p.lights(v);
        p.particles(v);
        p.damage(v);
        p.skidMarks(v);
    }
    // With no frame in the loop, this is the speed reached during set-up.
    state.counters["kmh"] = v.KMh;
}
BENCHMARK(Effects);

}  // namespace

BENCHMARK_MAIN();

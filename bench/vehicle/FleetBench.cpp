// One physics step of a tractor pulling a coupled 30 t semi-trailer (two bodies, ten wheels and the
// coupling joint), side by side with a rigid truck of the fleet driving alone. Each iteration is one
// frame holding exactly one physics step, both driving round a wide circle. Compare TractorWithTrailer /
// RigidTruck: the goal is at most 2.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/economy/Sistema_Carreta.h"
#include "game/registry/Registry.h"
#include "game/vehicle/RodoVehicleController.h"
#include "game/vehicle/VehicleSceneLink.h"

using namespace engine;
using game::RodoVehicleController;

namespace {

// Stands in for the scene controller so the templates do not create one.
class FleetBenchLink : public game::VehicleSceneLink {
    RV_COMPONENT(FleetBenchLink)
  public:
    // Non-owning, and set by whichever vehicle registered last. Any unregistration clears it,
    // which is enough for the one vehicle each world holds.
    RodoVehicleController* only = nullptr;
    void registerVehicle(RodoVehicleController& v) override { only = &v; }
    void unregisterVehicle(RodoVehicleController&) override { only = nullptr; }
    RodoVehicleController* currentVehicleController() const override { return only; }
    bool keyboardSchemeActive() const override { return false; }
};
RV_DESCRIBE(FleetBenchLink) {
    RV_BASE(game::VehicleSceneLink);
}

constexpr float kStep = 0.02f;

// Spawns the vehicle from its template, couples a trailer if one is named, and drives it up to
// speed, all before any timing.
struct World {
    std::unique_ptr<Runtime> rt;
    RodoVehicleController* vehicle = nullptr;

    explicit World(const std::string& tpl, const char* trailer) {
        Runtime::Options o;
        o.contentDir = std::string(RODOVIA_SOURCE_DIR) + "/content";
        o.fixedDeltaTime = kStep;
        rt = std::make_unique<Runtime>(o);
        rt->log().echo = false;
        game::registerGame(*rt, 320, 240, false);
        rt->time().fixedDeltaTime = kStep;
        // Placed before the template is instantiated, so the link is already in the scene when the
        // vehicle appears.
        rt->CreateGameObject("MainControl")->AddComponent<FleetBenchLink>();
        // Eleven tiles, each 400 long, with centres from z = -400 to 3600. They join into one
        // strip from -600 to 3800 with its top at y = 0, and the vehicle starts on it at z = -300.
        for (int z = -1; z <= 9; ++z) {
            GameObject* tile = rt->CreateGameObject("Tile");
            tile->transform().setPosition({0, -0.5f, z * 400.0f});
            tile->AddComponent<BoxCollider>()->size = {400, 1, 400};
        }
        GameObject* v = rt->Instantiate(tpl, {0, 1.2f, -300}, Quaternion::identity());
        if (!v) {
            std::fprintf(stderr, "template %s is missing\n", tpl.c_str());
            std::exit(1);
        }
        vehicle = v->GetComponent<RodoVehicleController>();
        // The vehicle gets a few frames alone, then the coupled pair stands for 50 steps (1 s)
        // before the throttle opens, so the joint is not first loaded while driving. The last 200
        // steps add 4 s of driving.
        for (int i = 0; i < 5; ++i) rt->frame(kStep);
        if (trailer) couple(trailer);
        for (int i = 0; i < 50; ++i) rt->frame(kStep);
        vehicle->EnterInVehicle(true);
        vehicle->theEngineIsRunning = true;
        vehicle->verticalInput = 1;
        vehicle->horizontalInput = 0.15f;
        for (int i = 0; i < 200; ++i) rt->frame(kStep);
    }

    // Places the trailer's origin at the vehicle's coupling point and joins the two bodies there.
    void couple(const char* tpl) {
        Transform* pin = vehicle->transform().Find("Pos_Articulado");
        // A missing coupling point also leaves t null, so one check handles both failures and ends
        // the program before a lone tractor could be timed.
        GameObject* t = pin ? rt->Instantiate(tpl, pin->position(), Quaternion::identity()) : nullptr;
        if (!t) {
            std::fprintf(stderr, "no trailer %s or fifth wheel\n", tpl);
            std::exit(1);
        }
        if (auto* s = t->GetComponent<game::Sistema_Carreta>()) s->PesoCarreta = 30000;
        // Any trailer template used here must have a PeBaixo child, since the result of the lookup
        // is used directly.
        t->transform().Find("PeBaixo")->gameObject()->SetActive(false);
        auto* j = vehicle->gameObject()->AddComponent<ConfigurableJoint>();
        // The anchor is in the vehicle's own space, hence the local position, while the spawn
        // above needed the world position.
        j->anchor = pin->localPosition();
        // Spring and force limit are equal, so the spring's pull reaches its cap at an offset of
        // one unit and grows no further.
        for (JointDrive* d : {&j->xDrive, &j->yDrive, &j->zDrive}) {
            d->positionSpring = 100000;
            d->maximumForce = 100000;
        }
        j->yMotion = ConfigurableJointMotion::Locked;
        j->enableCollision = true;
        j->connectedMassScale = 5;
        j->connectedBody = t->GetComponent<Rigidbody>();
        // Comes last, once the joint's fields, including the connected body, are set.
        j->pushToSim();
    }
};

// A null trailer means the vehicle drives alone. Each timed iteration is a whole frame, so the
// vehicle's scripts count along with the physics.
void run(benchmark::State& state, const char* tpl, const char* trailer) {
    World w(tpl, trailer);
    for (auto _ : state) w.rt->frame(kStep);
    state.counters["kmh"] = w.vehicle->KMh;
}

void BM_RigidTruck(benchmark::State& s) {
    run(s, "fleet_toco", nullptr);
}
void BM_TractorWithTrailer(benchmark::State& s) {
    run(s, "fleet_cavalo2546", "trailer_bau");
}

BENCHMARK(BM_RigidTruck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TractorWithTrailer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// One physics step of a driven vehicle with every simulation aid active, side by side with the bare
// wheel-collider body it is built on (the same body, colliders and wheels, no vehicle component), and a
// scene of 100 trucks. Each iteration is one frame holding exactly one physics step. Compare
// Truck / BareTruckBody and DefaultsCar / BareCarBody for the cost of the vehicle logic itself. The
// vehicles start on their wheels at the height the scenes use, and before timing every one must have its
// wheels on the ground and be moving: a vehicle lying on its belly skips the tyre and ground work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/RodoVehicleController.h"
#include "game/vehicle/VehicleSceneLink.h"
#include "game/vehicle/VehicleTypes.h"
#include "support/FakeSceneController.h"

using namespace engine;
using game::RodoVehicleController;

namespace {

constexpr float kStep = 0.02f;

struct World {
    std::unique_ptr<Runtime> rt;
    std::vector<GameObject*> vehicles;

    World() {
        Runtime::Options o;
        o.contentDir = std::string(RODOVIA_SOURCE_DIR) + "/content";
        o.fixedDeltaTime = kStep;
        rt = std::make_unique<Runtime>(o);
        rt->log().echo = false;
        registerPhysicsTypes(rt->types());
        game::registerVehicleTypes(rt->types());
        rt->types().registerComponent<test_support::FakeSceneController>("FakeSceneController");
        rt->time().fixedDeltaTime = kStep;
        // No vehicle is current: nothing drives them but the benchmark.
        rt->CreateGameObject("Link")->AddComponent<test_support::FakeSceneController>()->currentVehicle = -1;
        // Ground in tiles; a dirt patch in the middle gives the ground match something to find.
        for (int x = -2; x <= 2; ++x)
            for (int z = -1; z <= 3; ++z) {
                GameObject* tile = rt->CreateGameObject("Tile");
                tile->transform().setPosition({x * 200.0f, -0.5f, z * 200.0f});
                tile->AddComponent<BoxCollider>()->size = {200, 1, 200};
                if (x == 0 && z == 1) tile->tag = "Dirt";
            }
    }

    // A template copy; `bare` strips the vehicle component so only the body and its wheels remain.
    GameObject* spawn(const std::string& templateName, Vector3 at, bool bare) {
        GameObject* v = rt->Instantiate(templateName, at, Quaternion::identity());
        if (!v) {
            std::fprintf(stderr, "template %s is missing\n", templateName.c_str());
            std::exit(1);
        }
        auto* c = v->GetComponent<RodoVehicleController>();
        if (bare) {
            // Destroy waits for the end of the frame; switched off now, the controller never steps, so
            // it cannot zero the torque set below on the wheels it drives.
            c->setEnabled(false);
            auto* rb = v->GetComponent<Rigidbody>();
            rb->mass = static_cast<float>(c->_vehicleSettings.vehicleMass);
            for (WheelCollider* wc : v->GetComponentsInChildren<WheelCollider>()) {
                wc->suspensionSpring = {static_cast<float>(c->_suspension.suspensionHardness),
                                        static_cast<float>(c->_suspension.suspensionSwing), 0.5f};
                wc->suspensionDistance = c->_suspension.vehicleStartHeight;
                wc->mass = static_cast<float>(c->_wheels.wheelMass);
                wc->ConfigureVehicleSubsteps(1000, 30, 30);
                wc->motorTorque = 500;
                wc->steerAngle = 5;
            }
            rt->Destroy(c);
        } else {
            // Everything on: yaw-slip correction, yaw damping and a ground entry next to the defaults.
            c->_vehiclePhysicStabilizers.stabilizeSlippage = 0.5f;
            c->_vehiclePhysicStabilizers.stabilizeAngularVelocity = 0.5f;
            game::GroundFrictionSubClass dirt;
            dirt.groundTag = "Dirt";
            dirt.forwardFriction = 1.2f;
            c->_groundFriction.grounds.push_back(dirt);
            c->NomeParaSalvar.clear();
        }
        vehicles.push_back(v);
        return v;
    }

    // Why the vehicles are not a fair measure (not on their wheels, not moving), or empty.
    std::string problem() const {
        for (GameObject* v : vehicles) {
            for (WheelCollider* wc : v->GetComponentsInChildren<WheelCollider>())
                if (!wc->isGrounded()) return v->name + ": a wheel is off the ground";
            // Driven vehicles must be under way; a bare body only has to stand on its wheels.
            auto* rb = v->GetComponent<Rigidbody>();
            if (v->GetComponent<RodoVehicleController>() && (!rb || rb->velocity().magnitude() < 1.0f))
                return v->name + " is not moving (" + std::to_string(rb ? rb->velocity().magnitude() : 0) +
                       " m/s)";
        }
        return {};
    }

    void settle() {
        for (int i = 0; i < 100; ++i) rt->frame(kStep);
        for (GameObject* v : vehicles) {
            if (auto* c = v->GetComponent<RodoVehicleController>()) {
                c->EnterInVehicle(true);
                c->theEngineIsRunning = true;
                c->verticalInput = 0.7f;
                c->horizontalInput = 0.3f;
            }
        }
        for (int i = 0; i < 100; ++i) rt->frame(kStep);
    }
};

// Where the scenes put each vehicle's origin above flat ground.
float restHeight(const std::string& templateName) {
    return templateName == "truck" ? 1.15f : 0.65f;
}

bool ready(benchmark::State& state, const World& w) {
    std::string why = w.problem();
    if (why.empty()) return true;
    state.SkipWithError(why.c_str());
    return false;
}

void runOne(benchmark::State& state, const std::string& templateName, bool bare) {
    World w;
    w.spawn(templateName, {0, restHeight(templateName), 0}, bare);
    w.settle();
    if (!ready(state, w)) return;
    for (auto _ : state) w.rt->frame(kStep);
    state.SetItemsProcessed(state.iterations());
}

void BM_BareTruckBody(benchmark::State& s) {
    runOne(s, "truck", true);
}
void BM_Truck(benchmark::State& s) {
    runOne(s, "truck", false);
}
void BM_BareCarBody(benchmark::State& s) {
    runOne(s, "car", true);
}
void BM_DefaultsCar(benchmark::State& s) {
    runOne(s, "car", false);
}

void runMany(benchmark::State& state, bool bare) {
    World w;
    const int n = std::getenv("RODOVIA_SMOKE") ? 10 : 100;
    for (int i = 0; i < n; ++i)
        w.spawn("truck", {(i % 10) * 25.0f - 112.0f, restHeight("truck"), (i / 10) * 40.0f}, bare);
    w.settle();
    if (!ready(state, w)) return;
    for (auto _ : state) w.rt->frame(kStep);
    state.counters["vehicles"] = static_cast<double>(n);
}

void BM_HundredBareTruckBodies(benchmark::State& s) {
    runMany(s, true);
}
void BM_HundredTrucks(benchmark::State& s) {
    runMany(s, false);
}

BENCHMARK(BM_BareTruckBody)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Truck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCarBody)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefaultsCar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredBareTruckBodies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HundredTrucks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

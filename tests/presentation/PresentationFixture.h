// A small drivable vehicle in a real runtime with physics, and a scene controller as the vehicles see it,
// for the presentation tests: the vehicle carries VehicleCameras and VehicleGauges on its root.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "game/presentation/PresentationTypes.h"
#include "game/presentation/VehicleCameras.h"
#include "game/presentation/VehicleGauges.h"
#include "game/vehicle/RodoVehicleController.h"
#include "game/vehicle/VehicleSceneLink.h"
#include "game/vehicle/VehicleTypes.h"
#include "support/FakeSceneController.h"

namespace presentation_test {

using test_support::FakeSceneController;

// Builds a runtime, registers the component types a test vehicle needs, and offers helpers that
// place ground, walls, cameras and a car in it. A test usually calls ground() first, then
// vehicle(), and moves time on with frames(). The objects are created in rt, so rt is declared
// ahead of the scene pointer that the constructor fills from it, and the fixture frees none of the
// pointers it hands out.
struct Fixture {
    engine::Runtime rt{engine::Runtime::Options{RODOVIA_SOURCE_DIR "/content", 1, 0.02f}};
    FakeSceneController* scene = nullptr;
    // Shorter than the 0.02 s fixed step, so frames and physics steps do not pair up: six frames
    // span 0.1 s, which is five fixed steps.
    static constexpr float kDt = 1.0f / 60.0f;

    Fixture() {
        rt.log().echo = false;
        // Registration comes before the first object is created, so the types are known when
        // components are added.
        engine::registerPhysicsTypes(rt.types());
        game::registerVehicleTypes(rt.types());
        game::registerPresentationTypes(rt.types());
        rt.types().registerComponent<FakeSceneController>("FakeSceneController");
        rt.time().fixedDeltaTime = 0.02f;
        scene = rt.CreateGameObject("MainControl")->AddComponent<FakeSceneController>();
    }

    engine::GameObject* ground() {
        engine::GameObject* g = rt.CreateGameObject("Ground");
        // The box is 1 high and centred at y = -0.5, which puts its upper face at y = 0.
        g->transform().setPosition({0, -0.5f, 0});
        g->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
        return g;
    }

    engine::GameObject* wall(const std::string& name, engine::Vector3 at, engine::Vector3 size,
                             bool trigger = false) {
        engine::GameObject* w = rt.CreateGameObject(name);
        w->transform().setPosition(at);
        auto* c = w->AddComponent<engine::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return w;
    }

    // A camera object below the vehicle at a local position.
    static engine::GameObject* camera(engine::Runtime& rt, engine::GameObject* car, const std::string& name,
                                      engine::Vector3 local) {
        engine::GameObject* c = rt.CreateGameObject(name, &car->transform());
        c->transform().setLocalPosition(local);
        c->AddComponent<engine::Camera>();
        return c;
    }

    // A 2000 kg four-wheeled vehicle; `configure` runs before it is switched on (add cameras there).
    game::RodoVehicleController* vehicle(
        const std::function<void(game::RodoVehicleController&)>& configure = {},
        engine::Vector3 pos = {0, 0.8f, 0}) {
        engine::GameObject* car = rt.CreateGameObject("Car");
        // The car stays inactive while its parts and records are filled in, so start-up code finds
        // the wheels and the caller's settings complete. Switching it on must stay the last step.
        car->SetActive(false);
        car->transform().setPosition(pos);
        car->AddComponent<engine::Rigidbody>();
        auto* body = car->AddComponent<engine::BoxCollider>();
        body->size = {1.8f, 0.5f, 4};
        body->center = {0, 0.6f, 0};
        auto* v = car->AddComponent<game::RodoVehicleController>();
        v->NomeParaSalvar = "CarFuel";
        // slots, at and names run in parallel: index i has to mean the same wheel in all three.
        // Indices 0 and 1 are the front wheels, which is why the loop makes those with i < 2 the
        // steered ones.
        game::WheelClass* slots[4] = {&v->_wheels.rightFrontWheel, &v->_wheels.leftFrontWheel,
                                      &v->_wheels.rightRearWheel, &v->_wheels.leftRearWheel};
        const engine::Vector3 at[4] = {
            {0.8f, 0, 1.4f}, {-0.8f, 0, 1.4f}, {0.8f, 0, -1.4f}, {-0.8f, 0, -1.4f}};
        const char* names[4] = {"RF", "LF", "RR", "LR"};
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* w = rt.CreateGameObject(names[i], &car->transform());
            w->transform().setLocalPosition(at[i]);
            auto* wc = w->AddComponent<engine::WheelCollider>();
            wc->radius = 0.4f;
            slots[i]->wheelCollider = wc;
            slots[i]->wheelTurn = i < 2;
        }
        car->AddComponent<game::VehicleCameras>();
        car->AddComponent<game::VehicleGauges>();
        // The default argument is an empty std::function, and calling one would throw
        // std::bad_function_call.
        if (configure) configure(*v);
        car->SetActive(true);
        return v;
    }

    void addCamera(game::RodoVehicleController& v, game::CameraTypeClass::RotType kind, engine::Vector3 local,
                   const std::string& name = {}) {
        // The size is read before the new entry is appended, so unnamed cameras are numbered from
        // their place in the list: Cam0 first, then Cam1.
        const std::string n = name.empty() ? "Cam" + std::to_string(v._cameras.vehicleCameras.size()) : name;
        game::CameraTypeClass entry;
        entry._camera = camera(rt, v.gameObject(), n, local);
        entry.rotationType = kind;
        v._cameras.vehicleCameras.push_back(entry);
    }

    // Dereferences the lookup at once, so v has to come from vehicle(), which adds VehicleCameras.
    static game::VehicleCameras& cams(game::RodoVehicleController& v) {
        return *v.GetComponent<game::VehicleCameras>();
    }
    void frames(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a quotient just under an integer loses
        // none: 0.05 s gives 3 frames, 0.3 s gives 18.
        const int n = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < n; ++i) rt.frame(kDt);
    }
    int occurrences(const std::string& needle) const {
        int n = 0;
        // Counts log entries, not matches: a message that contains the text twice adds one. The
        // cast is there because this method is const while log() is reached through a non-const
        // runtime.
        for (const engine::Log::Entry& e : const_cast<engine::Runtime&>(rt).log().entries())
            n += e.message.find(needle) != std::string::npos;
        return n;
    }
};

}  // namespace presentation_test

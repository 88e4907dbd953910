/*
 * Sets the trailer's mass and centre of mass once at start, then on each physics step passes the
 * towing truck's throttle and braking to the trailer's wheels. The truck is found through the
 * joints, first those on the trailer and then those of the whole scene. Because that search is
 * wide, truck() keeps its result between lookups.
 */
#include "game/economy/Sistema_Carreta.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

namespace {

// How often, in physics steps, the hitch is looked up again (joints come and go with couplings).
constexpr int kLookupSteps = 5;

RodoVehicleController* controllerOf(const engine::Rigidbody* body) {
    return body && !body->isDestroyed() ? body->gameObject()->GetComponent<RodoVehicleController>() : nullptr;
}

}  // namespace

void Sistema_Carreta::onStart() {
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body) {
        runtime().log().warning(gameObject()->path() + ": Sistema_Carreta needs a Rigidbody on the trailer");
        return;
    }
    if (CentroDaMassa) body->setCenterOfMass(CentroDaMassa->localPosition());
    body->mass = PesoCarreta;
}

RodoVehicleController* Sistema_Carreta::findTruck() const {
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body) return nullptr;
    // The yard's joints sit on the trailer; the key coupling's joint sits on the truck.
    for (auto* j : gameObject()->GetComponents<engine::ConfigurableJoint>())
        if (j->isActiveAndEnabled())
            if (RodoVehicleController* t = controllerOf(j->connectedBody)) return t;
    for (auto* j : runtime().FindObjectsOfType<engine::ConfigurableJoint>())
        if (j->connectedBody == body)
            if (RodoVehicleController* t = j->gameObject()->GetComponent<RodoVehicleController>()) return t;
    return nullptr;
}

RodoVehicleController* Sistema_Carreta::truck() const {
    // The counter starts far above kLookupSteps, so the first call searches at once. After that
    // four calls return the kept pointer and the fifth searches again, so a new or released hitch
    // can take up to five calls to be noticed.
    if (++stepsSinceLookup_ >= kLookupSteps || (truck_ && truck_->isDestroyed())) {
        stepsSinceLookup_ = 0;
        truck_ = findTruck();
    }
    return truck_;
}

void Sistema_Carreta::onPhysicsStep() {
    RodoVehicleController* t = truck();
    const bool driven = t && t->_vehicleState != RodoVehicleController::ControlState::isNull;
    const float vertical = driven ? t->verticalInput : 0.0f;
    // The hand brake counts for any driven truck, the Space key only for one the player drives.
    const bool braking =
        driven && (t->handBrakeTrue || (t->_vehicleState == RodoVehicleController::ControlState::isPlayer &&
                                        engine::TouchInput::GetKey(engine::KeyCode::Space)));
    // Wheels and meshes are paired by index, and the shorter list sets the end.
    for (size_t i = 0; i < Rodas.size() && i < Colisor.size(); ++i) {
        engine::WheelCollider* w = Colisor[i];
        if (!w || w->isDestroyed()) continue;
        w->motorTorque = vertical * Torque;
        // The rolling brake fades as the throttle opens: with Friccão at 100, throttle 0 gives
        // 100, 0.25 gives 75, and 1 or -1 gives 0. Without a driven truck the throttle is 0, so
        // the full value stays.
        w->brakeTorque = braking ? Freio : Friccão - std::fabs(vertical * Friccão);
        if (engine::Transform* mesh = Rodas[i]) {
            engine::Vector3 p;
            engine::Quaternion r;
            w->GetWorldPose(p, r);
            mesh->setPosition(p);
            mesh->setRotation(r);
        }
    }
}

}  // namespace game

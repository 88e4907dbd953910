/*
 * Copies one of two presets held in the component's fields into the truck: torque and vehicle mass
 * go to the controller, the body mass to the rigid body that truckBody() returns. Either half is
 * skipped alone when its target is null.
 */
#include "game/economy/FretesCarreta.h"

namespace game {

void FretesCarreta::applyLoad() {
    if (Caminhão) {
        Caminhão->_vehicleTorque.speedEngineTorque = SpeedEngVeh;
        Caminhão->_vehicleTorque.engineTorque = EngineVeh;
        Caminhão->_vehicleSettings.vehicleMass = MassRodo;
    }
    if (engine::Rigidbody* body = truckBody()) body->mass = MassVeh;
}

void FretesCarreta::restoreLoad() {
    if (Caminhão) {
        Caminhão->_vehicleTorque.speedEngineTorque = SpeedEngVehFimFrete;
        Caminhão->_vehicleTorque.engineTorque = EngineVehFimFrete;
        Caminhão->_vehicleSettings.vehicleMass = MassVehRodoFimFrete;
    }
    if (engine::Rigidbody* body = truckBody()) body->mass = MassVehFimFrete;
}

}  // namespace game

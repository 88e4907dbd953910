/*
 * applyLoad writes the loaded torque and masses to the truck, and restoreLoad overwrites them with
 * fixed values, not with saved ones.
 */
#include "game/economy/Backup.h"

namespace game {

void Backup::applyLoad() {
    if (Caminhão) {
        Caminhão->_vehicleTorque.speedEngineTorque = SpeedEngVeh;
        Caminhão->_vehicleTorque.engineTorque = EngineVeh;
        Caminhão->_vehicleSettings.vehicleMass = kMassRodo;
    }
    // Checked separately, so the body gets its mass even without Caminhão.
    if (engine::Rigidbody* body = truckBody()) body->mass = MassVeh;
}

void Backup::restoreLoad() {
    if (Caminhão) {
        Caminhão->_vehicleTorque.speedEngineTorque = kSpeedEngFimFrete;
        Caminhão->_vehicleTorque.engineTorque = kEngineFimFrete;
        Caminhão->_vehicleSettings.vehicleMass = kMassRodoFimFrete;
    }
    if (engine::Rigidbody* body = truckBody()) body->mass = kMassFimFrete;
}

}  // namespace game

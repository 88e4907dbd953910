/*
 * Writes fixed torque and mass values into the truck's controller, and does nothing while no truck
 * is set. Loading also copies the truck's rotation to each trailer that is set and not destroyed;
 * their positions are left alone.
 */
#include "game/economy/PesoCarreta.h"

#include "game/vehicle/RodoVehicleController.h"

namespace game {

void PesoCarreta::PesoCaminhao() {
    if (!Caminhao) return;
    Caminhao->_vehicleTorque.speedEngineTorque = 0.35f;
    Caminhao->_vehicleTorque.engineTorque = 0.25f;
    Caminhao->_vehicleSettings.vehicleMass = 40000;
    const engine::Quaternion r = Caminhao->transform().rotation();
    for (engine::GameObject* c : {Carreta1, Carreta2, Carreta3, Carreta4, Carreta5})
        if (c && !c->isDestroyed()) c->transform().setRotation(r);
}

void PesoCarreta::DesativaPesoCaminhao() {
    if (!Caminhao) return;
    Caminhao->_vehicleTorque.speedEngineTorque = 0.4f;
    Caminhao->_vehicleTorque.engineTorque = 0.5f;
    Caminhao->_vehicleSettings.vehicleMass = 25000;
}

}  // namespace game

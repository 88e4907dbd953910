// A semi-trailer's own set-up and wheels: its mass and centre of mass when it starts, and every physics
// step the motor and brake torque of its wheels and the poses of their meshes. The wheels pull and
// brake with the truck the trailer is hitched to, following that truck's throttle and hand brake;
// an unhitched trailer, or one hitched to a truck nobody drives, only holds its rolling brake.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

class Sistema_Carreta : public engine::Component {
    RV_COMPONENT(Sistema_Carreta)
  public:
    float PesoCarreta = 0.0f;  // kg
    engine::Transform* CentroDaMassa = nullptr;
    engine::Rigidbody* Carreta = nullptr;  // kept for the scene files
    float Torque = 0.0f;                   // motor torque per unit of throttle
    float Freio = 0.0f;                    // brake torque while braking
    float Friccão = 0.0f;                  // rolling brake torque at rest
    std::vector<engine::Transform*> Rodas;
    std::vector<engine::WheelCollider*> Colisor;

    // The truck this trailer is hitched to, or null.
    RodoVehicleController* truck() const;

    void onStart() override;
    void onPhysicsStep() override;

  private:
    RodoVehicleController* findTruck() const;
    mutable RodoVehicleController* truck_ = nullptr;
    mutable int stepsSinceLookup_ = 1 << 20;
};
RV_DESCRIBE(Sistema_Carreta) {
    RV_BASE(engine::Component);
    RV_FIELD(PesoCarreta);
    RV_FIELD(CentroDaMassa);
    RV_FIELD(Carreta);
    RV_FIELD(Torque);
    RV_FIELD(Freio);
    RV_FIELD(Friccão);
    RV_FIELD(Rodas);
    RV_FIELD(Colisor);
}

}  // namespace game

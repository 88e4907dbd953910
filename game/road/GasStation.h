// A fuel station's pump area. While a vehicle stands in the area its fuel panel shows; the panel's
// buttons switch the pump on (`Abastecer(1)`) and off (`Abastecer(0)`). A running pump fills the tank at
// `kLitrosPorSegundo` litres a second of game time — the same at any frame rate — and takes
// `kReaisPorLitro` for every litre that went in. It stops by itself when the tank is full, never filling
// past the capacity. The fuel level reaches the store once each time pumping stops (switched off, tank
// full, vehicle gone), not every frame. A vehicle leaving the area switches the pump and its sound off.
//
// A vehicle touches the area with several colliders; it counts as inside until the last of them
// leaves. `precoPor10L` is the price the station advertises; the pump charges the fixed price per litre.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

class GasStation : public engine::Component {
    RV_COMPONENT(GasStation)
  public:
    static constexpr float kLitrosPorSegundo = 12.0f;
    static constexpr float kReaisPorLitro = 25.0f;

    int precoPor10L = 20;
    engine::GameObject* CanvasCombustivel = nullptr;
    bool Abastecendo = false;
    RodoVehicleController* atual = nullptr;
    engine::AudioSource* Som = nullptr;

    void Abastecer(int valor);

    void onTriggerEnter(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;
    void onFrame() override;
    void onDisable() override;

  private:
    // Ends a fill: the sound stops and, if fuel went in, the level is saved once.
    void stopPumping();
    void leave();
    bool atualAlive();
    struct Inside {
        engine::Collider* collider;
        uint64_t objectId;
    };
    std::vector<Inside> inside_;
    uint64_t atualId_ = 0;
    bool pumped_ = false;  // fuel went in since the last save
};
RV_DESCRIBE(GasStation) {
    RV_BASE(engine::Component);
    RV_FIELD(precoPor10L);
    RV_FIELD(CanvasCombustivel);
    RV_FIELD(Abastecendo);
    RV_FIELD(atual);
    RV_FIELD(Som);
    RV_OP(Abastecer);
}

}  // namespace game

// The crossing of one ferry between its own landing and the landing across the water. The ferry is a
// kinematic body moved every physics step, so whatever stands on its deck rides along on the contact
// with the deck (the wheels of a truck roll relative to the deck, not to the water). `Partir()` takes
// the fare and starts the crossing from whichever side the ferry is docked at; the vehicles standing on
// the deck when it leaves are held by their hand brakes until it docks, then let go, so they drive off
// under their own power.
//
// The ferry backs or sails out of its berth along its own axis, turns on the spot towards the far berth,
// crosses, turns back to the berth's heading and comes in along its axis: it only ever moves along its own
// length, easing out and in on each leg (`aceleracao`), and turns slowly (`giro`), so a braked truck on
// the deck stays where it stands (tyres hold a truck well along its length, much less across it). The
// boarding panel's departure button is hidden and the crossing notice shown while it moves. A ferry put back
// at its landing by the landing's reset (a teleport while hidden) is docked there again when it shows.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/input/UiEvent.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

class FerryCrossing : public engine::Component {
    RV_COMPONENT(FerryCrossing)
  public:
    engine::Transform* destino = nullptr;  // where the ferry docks across the water (position only)
    engine::Vector3 tamanhoConves{14, 4,
                                  32};  // the deck volume that carries vehicles, m (centred on the ferry)
    float velocidade = 7.0f;            // m/s
    float giro = 4.0f;                  // degrees per second when turning on the spot
    float saida = 24.0f;                // m out of the berth along its axis before turning
    float aceleracao = 0.6f;            // m/s²
    float tarifa = 15.0f;               // reais, per crossing
    engine::GameObject* BotaoPartir = nullptr;
    engine::GameObject* AvisoTravessia = nullptr;
    engine::GameObject* OutraBalsa = nullptr;  // the other ferry, hidden while this one is at its dock
    engine::UiEvent<> onPartida;
    engine::UiEvent<> onChegada;

    void Partir();
    bool moving() const { return moving_; }
    // True while docked across the water, false while docked at its own landing.
    bool atDestination() const { return atDestination_; }
    size_t riders() const { return riders_.size(); }

    void onStart() override;
    void onEnable() override;
    void onPhysicsStep() override;
    void onAfterFrame() override;

  private:
    struct Leg {
        engine::Vector3 from, to;
        float yawFrom = 0, yawTo = 0;  // degrees; a leg either moves or turns
    };
    void planPath();
    void carryRiders(const engine::Vector3& pivot, float yaw, float dt);
    void dock();
    bool onDeck(const engine::Vector3& p) const;

    engine::Rigidbody* body_ = nullptr;
    engine::Vector3 origem_, alvo_, from_, to_;
    float heading_ = 0.0f;  // yaw at both berths
    std::vector<Leg> legs_;
    size_t leg_ = 0;
    float yaw_ = 0.0f;  // the pose the ferry was last moved to
    engine::Vector3 position_;
    bool haveEnds_ = false;
    bool moving_ = false;
    bool atDestination_ = false;
    float travelled_ = 0.0f;
    float speed_ = 0.0f;
    struct Rider {
        RodoVehicleController* vehicle;
        engine::Vector3 position;  // on the deck, in the deck's frame
        engine::Quaternion rotation;
        bool marked;  // its tyre marks were on when it boarded
    };
    std::vector<Rider> riders_;
};
RV_DESCRIBE(FerryCrossing) {
    RV_BASE(engine::Component);
    RV_FIELD(destino);
    RV_FIELD(tamanhoConves);
    RV_FIELD(velocidade);
    RV_FIELD(giro);
    RV_FIELD(saida);
    RV_FIELD(aceleracao);
    RV_FIELD(tarifa);
    RV_FIELD(BotaoPartir);
    RV_FIELD(AvisoTravessia);
    RV_FIELD(OutraBalsa);
    RV_EVENT(onPartida);
    RV_EVENT(onChegada);
    RV_OP(Partir);
}

}  // namespace game

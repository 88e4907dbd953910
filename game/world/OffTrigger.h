// A zone where a panel takes over from the fuel pumps: while the player is inside, the panel shows and
// the three pump colliders stop listening; once the player has left, the panel hides and the pumps
// listen again.
#pragma once

#include "engine/core/Component.h"
#include "game/world/ZoneOccupants.h"

namespace game {

class OffTrigger : public engine::Component {
    RV_COMPONENT(OffTrigger)
  public:
    bool ToDentro = false;
    engine::GameObject* Canvas1 = nullptr;
    engine::BoxCollider* Posto1 = nullptr;
    engine::BoxCollider* Posto2 = nullptr;
    engine::BoxCollider* Posto3 = nullptr;

    void onFrame() override;
    void onTriggerEnter(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;

  private:
    ZoneOccupants player_;
};
RV_DESCRIBE(OffTrigger) {
    RV_BASE(engine::Component);
    RV_FIELD(ToDentro);
    RV_FIELD(Canvas1);
    RV_FIELD(Posto1);
    RV_FIELD(Posto2);
    RV_FIELD(Posto3);
}

}  // namespace game

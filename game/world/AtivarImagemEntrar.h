// A zone that makes the exit button's image usable while the player is inside it.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/Image.h"
#include "game/world/ZoneOccupants.h"

namespace game {

class AtivarImagemEntrar : public engine::Component {
    RV_COMPONENT(AtivarImagemEntrar)
  public:
    bool EstouDentro = false;  // kept for scene files; the zone does not use it
    engine::Image* BotaoSair = nullptr;

    void onTriggerEnter(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;

  private:
    ZoneOccupants player_;
};
RV_DESCRIBE(AtivarImagemEntrar) {
    RV_BASE(engine::Component);
    RV_FIELD(EstouDentro);
    RV_FIELD(BotaoSair);
}

}  // namespace game

// A zone that hides an icon while the player is inside it (the map marker of the place the player is at).
#pragma once

#include "engine/core/Component.h"
#include "game/world/ZoneOccupants.h"

namespace game {

class DesactiveIcon : public engine::Component {
    RV_COMPONENT(DesactiveIcon)
  public:
    bool ToDentro = false;
    engine::GameObject* Icone = nullptr;

    void onFrame() override;
    void onTriggerEnter(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;

  private:
    ZoneOccupants player_;
};
RV_DESCRIBE(DesactiveIcon) {
    RV_BASE(engine::Component);
    RV_FIELD(ToDentro);
    RV_FIELD(Icone);
}

}  // namespace game

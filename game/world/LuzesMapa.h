// A lamp of the map that lights up while the player is near: the player carries a sensor volume tagged
// "LuzMapa", and while it overlaps this lamp's trigger volume the light fades towards full brightness
// (2), else towards dark. Far lamps end switched off, so a night map with many lamp posts only lights
// the few around the player. The light sits on its own object (a child of this one): that object is
// active exactly while the light is brighter than 0.1.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Light.h"
#include "game/world/ZoneOccupants.h"

namespace game {

class LuzesMapa : public engine::Component {
    RV_COMPONENT(LuzesMapa)
  public:
    engine::Light* Luz = nullptr;
    bool Ativa = false;

    void onStart() override;
    void onTriggerEnter(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;
    void onFrame() override;

  private:
    ZoneOccupants inside_;
};

RV_DESCRIBE(LuzesMapa) {
    RV_BASE(engine::Component);
    RV_FIELD(Luz);
    RV_FIELD(Ativa);
}

}  // namespace game

// A covered place (a fuel station's canopy, a shed): while the player is under it the rain around the
// camera and the rain on the windows stop, and they come back on the way out. It sets them every frame
// whatever the weather, so the scene gives it rain objects that exist only while it rains (children of
// the rain object).
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "game/world/TextureVideo.h"
#include "game/world/ZoneOccupants.h"

namespace game {

class DesativaChuva : public engine::Component {
    RV_COMPONENT(DesativaChuva)
  public:
    bool ToDentro = false;
    engine::GameObject* Particula_Chuva = nullptr;
    std::array<TextureVideo*, 2> Vidros{};

    void onTriggerEnter(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;
    void onFrame() override;

  private:
    ZoneOccupants inside_;
};

RV_DESCRIBE(DesativaChuva) {
    RV_BASE(engine::Component);
    RV_FIELD(ToDentro);
    RV_FIELD(Particula_Chuva);
    RV_FIELD(Vidros);
}

}  // namespace game

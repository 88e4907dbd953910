// A building's sound (an air conditioner's hum) that plays only while the player is inside it.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/world/ZoneOccupants.h"

namespace game {

class House_Sounds : public engine::Component {
    RV_COMPONENT(House_Sounds)
  public:
    engine::AudioSource* ArCondicionado = nullptr;
    bool ToDentro = false;

    void onFrame() override;
    void onTriggerEnter(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;

  private:
    ZoneOccupants player_;
};
RV_DESCRIBE(House_Sounds) {
    RV_BASE(engine::Component);
    RV_FIELD(ArCondicionado);
    RV_FIELD(ToDentro);
}

}  // namespace game

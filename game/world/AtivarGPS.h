// The GPS entry point for buttons: guides `player` to the object the button names.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/world/GPS.h"

namespace game {

class AtivarGPS : public engine::Component {
    RV_COMPONENT(AtivarGPS)
  public:
    engine::GameObject* player = nullptr;
    GPS* gps = nullptr;

    void LigarGPS(engine::GameObject* destino);
    // LigarGPS by the destination's object path, the form a button binding passes.
    void ligarGPSByPath(const std::string& destino);

    void onStart() override;
};

RV_DESCRIBE(AtivarGPS) {
    RV_BASE(engine::Component);
    RV_FIELD(player);
    RV_FIELD(gps);
    b.op("LigarGPS", &AtivarGPS::ligarGPSByPath);
}

}  // namespace game

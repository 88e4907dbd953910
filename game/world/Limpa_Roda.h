// A washing spot: the player's wheels look clean from the moment the player drives in.
// The look stays until another dirt or washing zone is entered.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/MaterialAsset.h"

namespace game {

class Limpa_Roda : public engine::Component {
    RV_COMPONENT(Limpa_Roda)
  public:
    bool ToDentro = false;
    std::string RodaLimpa;                  // wheel image, relative to the content folder
    engine::MaterialAsset* Roda = nullptr;  // the wheels' shared material

    void onTriggerEnter(engine::Collider* other) override;
};
RV_DESCRIBE(Limpa_Roda) {
    RV_BASE(engine::Component);
    RV_FIELD(ToDentro);
    RV_FIELD(RodaLimpa);
    RV_FIELD(Roda);
}

}  // namespace game

// A dirt road's zone: the player's wheels look dirty from the moment the player drives in.
// The look stays until another dirt or washing zone is entered.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/MaterialAsset.h"

namespace game {

class Sujeira_Roda : public engine::Component {
    RV_COMPONENT(Sujeira_Roda)
  public:
    bool ToDentro = false;
    std::string RodaSuja;                   // wheel image, relative to the content folder
    engine::MaterialAsset* Roda = nullptr;  // the wheels' shared material

    void onTriggerEnter(engine::Collider* other) override;
};
RV_DESCRIBE(Sujeira_Roda) {
    RV_BASE(engine::Component);
    RV_FIELD(ToDentro);
    RV_FIELD(RodaSuja);
    RV_FIELD(Roda);
}

}  // namespace game

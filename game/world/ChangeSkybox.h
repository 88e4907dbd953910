// A random sky: ChangeSB puts one of the sky materials, picked at random, on the scene's sky and shows
// its number.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Text.h"
#include "engine/render/MaterialRecord.h"

namespace game {

class ChangeSkybox : public engine::Component {
    RV_COMPONENT(ChangeSkybox)
  public:
    std::vector<engine::MaterialRecord> skybox;  // "Skybox/Procedural" or "Skybox/Panoramic"
    engine::Text* skyboxNumber = nullptr;

    void ChangeSB();
};

RV_DESCRIBE(ChangeSkybox) {
    RV_BASE(engine::Component);
    RV_FIELD(skybox);
    RV_FIELD(skyboxNumber);
    RV_OP(ChangeSB);
}

}  // namespace game

// Points every light shaft of a group at one transform (the camera they fade against). When the scene
// starts the target is the object named "Main Camera".
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/world/LightShaft.h"

namespace game {

class LightManager : public engine::Component {
    RV_COMPONENT(LightManager)
  public:
    engine::Transform* target = nullptr;
    std::vector<LightShaft*> lighShaft;

    void SetTarget(engine::Transform* t);
    void onStart() override;
};

RV_DESCRIBE(LightManager) {
    RV_BASE(engine::Component);
    RV_FIELD(target);
    RV_FIELD(lighShaft);
    RV_OP(SetTarget);
}

}  // namespace game

RV_EXTERN_TYPE(game::LightManager)

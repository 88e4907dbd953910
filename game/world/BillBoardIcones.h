// Keeps the map icons turned towards the minimap camera, once a frame.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class BillBoardIcones : public engine::Component {
    RV_COMPONENT(BillBoardIcones)
  public:
    std::vector<engine::Transform*> icones;
    engine::Transform* cameraMinimapa = nullptr;

    void onStart() override;
    void onFrame() override;
};

RV_DESCRIBE(BillBoardIcones) {
    RV_BASE(engine::Component);
    RV_FIELD(icones);
    RV_FIELD(cameraMinimapa);
}

}  // namespace game

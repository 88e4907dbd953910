// Cycles through a list of cameras with the C key: only the current one is on.
#pragma once

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace game {

class EscolhaDeCameras : public engine::Component {
    RV_COMPONENT(EscolhaDeCameras)
  public:
    std::vector<engine::Camera*> cameras;
    int currentCameraIndex = 0;

    void Next();
    void onStart() override;
    void onFrame() override;
};
RV_DESCRIBE(EscolhaDeCameras) {
    RV_BASE(engine::Component);
    RV_FIELD(cameras);
    RV_FIELD(currentCameraIndex);
    RV_OP(Next);
}

}  // namespace game

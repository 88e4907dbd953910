// Puts its object back where it stood when the scene started, position and rotation, when R goes down
// (the keyboard or a touch button bound to R).
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class Reposicionar : public engine::Component {
    RV_COMPONENT(Reposicionar)
  public:
    engine::Vector3 startPosition;
    engine::Quaternion startRotation;

    void onStart() override;
    void onFrame() override;
};
RV_DESCRIBE(Reposicionar) {
    RV_BASE(engine::Component);
    RV_FIELD(startPosition);
    RV_FIELD(startRotation);
}

}  // namespace game

// Puts its object back to where it stood when the scene started (the position only) when it touches an
// end marker: a collider whose object is tagged "End".
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class ResetModelo : public engine::Component {
    RV_COMPONENT(ResetModelo)
  public:
    engine::Vector3 originalPos;

    void onStart() override;
    void onTriggerEnter(engine::Collider* other) override;
};
RV_DESCRIBE(ResetModelo) {
    RV_BASE(engine::Component);
    RV_FIELD(originalPos);
}

}  // namespace game

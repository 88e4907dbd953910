// Turns its object about the vertical axis at a steady rate: the dealership's turntable.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class Giratorio : public engine::Component {
    RV_COMPONENT(Giratorio)
  public:
    float grausPorSegundo = 20.0f;

    void onFrame() override;
};
RV_DESCRIBE(Giratorio) {
    RV_BASE(engine::Component);
    RV_FIELD(grausPorSegundo);
}

}  // namespace game

// A stand-alone suspension slider: once per frame the suspension travel of its wheels follows the slider.
#pragma once

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Slider.h"
#include "engine/physics/WheelCollider.h"

namespace game {

class SuspensionVehicle : public engine::Component {
    RV_COMPONENT(SuspensionVehicle)
  public:
    std::vector<engine::WheelCollider*> wheelSuspension;
    engine::Slider* suspensionValue = nullptr;

    void onFrame() override;
};
RV_DESCRIBE(SuspensionVehicle) {
    RV_BASE(engine::Component);
    RV_FIELD(wheelSuspension);
    RV_FIELD(suspensionValue);
}

}  // namespace game

// The workshop's paint colours: one button per colour paints the player's vehicle and remembers the
// choice for the vehicle being driven ("TruckColor" followed by "TruckID"). The vehicle is the first
// object tagged "Player" that carries a colour holder (ColorLoader) in its children; a "Player" object
// without one (the driver on foot, a trigger volume) is passed over.
#pragma once

#include <vector>

#include "engine/core/Runtime.h"

namespace game {

class ColorPicker : public engine::Component {
    RV_COMPONENT(ColorPicker)
  public:
    std::vector<engine::Color> Colors;

    void SetColor(int id);
};
RV_DESCRIBE(ColorPicker) {
    RV_BASE(engine::Component);
    RV_FIELD(Colors);
    RV_OP(SetColor);
}

}  // namespace game

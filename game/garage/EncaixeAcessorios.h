// Fits the workshop's accessories to the vehicle they are mounted on: the group is a child of the
// vehicle, and when it starts each accessory is moved to its place on that vehicle — the CB antenna,
// horns and deflectors on the cab roof, the flames on the exhaust stack, the mud flaps behind the last
// axle, the side fairings between the axles, the coloured lens covers on the headlamps and the interior
// light in the cab — found from the vehicle's own lamps, exhaust and wheels. Any vehicle of the fleet can
// so wear the same accessories.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class EncaixeAcessorios : public engine::Component {
    RV_COMPONENT(EncaixeAcessorios)
  public:
    void onStart() override;
};
RV_DESCRIBE(EncaixeAcessorios) {
    RV_BASE(engine::Component);
}

}  // namespace game

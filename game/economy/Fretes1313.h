// The freight jobs of the 1313 truck: the twenty jobs of the rigid truck, with the truck's own body
// objects (other ones than the rigid truck's for seven jobs).
#pragma once

#include "game/economy/FreightJobs.h"

namespace game {

class Fretes1313 : public FreightJobs {
    RV_COMPONENT(Fretes1313)
  public:
    Fretes1313() : FreightJobs(freight::Variant::Fretes1313) {}
};
RV_DESCRIBE(Fretes1313) {
    RV_BASE(FreightJobs);

    freight::describeOperations(b, freight::Variant::Fretes1313);
}

}  // namespace game

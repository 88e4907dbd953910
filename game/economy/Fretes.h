// The freight jobs of the rigid truck and the van: seven companies, twenty jobs, the cargo shown on
// the vehicle's own body.
#pragma once

#include "game/economy/FreightJobs.h"

namespace game {

class Fretes : public FreightJobs {
    RV_COMPONENT(Fretes)
  public:
    Fretes() : FreightJobs(freight::Variant::Fretes) {}
};
RV_DESCRIBE(Fretes) {
    RV_BASE(FreightJobs);

    freight::describeOperations(b, freight::Variant::Fretes);
}

}  // namespace game

// The freight jobs of the articulated truck: nine companies, twenty-six jobs, each with its
// semi-trailer and load; an accepted job gives the truck the loaded torque and mass of its settings and
// delivery gives back the unloaded ones.
#pragma once

#include "game/economy/FreightJobs.h"

namespace game {

class FretesCarreta : public FreightJobs {
    RV_COMPONENT(FretesCarreta)
  public:
    FretesCarreta() : FreightJobs(freight::Variant::FretesCarreta) {}
    float SpeedEngVeh = 0.0f;
    float EngineVeh = 0.0f;
    int MassRodo = 0;
    float MassVeh = 0.0f;
    float SpeedEngVehFimFrete = 0.0f;
    float EngineVehFimFrete = 0.0f;
    int MassVehRodoFimFrete = 0;
    float MassVehFimFrete = 0.0f;

  protected:
    void applyLoad() override;
    void restoreLoad() override;
};
RV_DESCRIBE(FretesCarreta) {
    RV_BASE(FreightJobs);
    RV_FIELD(SpeedEngVeh);
    RV_FIELD(EngineVeh);
    RV_FIELD(MassRodo);
    RV_FIELD(MassVeh);
    RV_FIELD(SpeedEngVehFimFrete);
    RV_FIELD(EngineVehFimFrete);
    RV_FIELD(MassVehRodoFimFrete);
    RV_FIELD(MassVehFimFrete);
    freight::describeOperations(b, freight::Variant::FretesCarreta);
}

}  // namespace game

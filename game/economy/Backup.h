// The freight jobs of the articulated truck with semi-trailers only: the twenty-six jobs of
// FretesCarreta, the loaded torque from its settings and a fixed loaded mass; delivery always gives back
// the same unloaded torque and mass.
#pragma once

#include "game/economy/FreightJobs.h"

namespace game {

class Backup : public FreightJobs {
    RV_COMPONENT(Backup)
  public:
    Backup() : FreightJobs(freight::Variant::Backup) {}
    static constexpr float kSpeedEngFimFrete = 0.4f;
    static constexpr float kEngineFimFrete = 0.5f;
    static constexpr int kMassRodo = 400000;
    static constexpr int kMassRodoFimFrete = 130000;
    static constexpr float kMassFimFrete = 130000.0f;

    float MassVeh = 0.0f;
    float EngineVeh = 0.0f;
    float SpeedEngVeh = 0.0f;

  protected:
    void applyLoad() override;
    void restoreLoad() override;
};
RV_DESCRIBE(Backup) {
    RV_BASE(FreightJobs);
    RV_FIELD(MassVeh);
    RV_FIELD(EngineVeh);
    RV_FIELD(SpeedEngVeh);
    freight::describeOperations(b, freight::Variant::Backup);
}

}  // namespace game

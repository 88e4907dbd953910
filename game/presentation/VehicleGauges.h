// What the vehicle shows of its speed, engine speed, gear, fuel, damage and hand brake: it feeds the
// screen gauge panel (`_speedometer._speedometerModel1`, a `RodoVSGauges`) and turns the needles and writes
// the gear text of the dashboard in the cab (`_speedometerModel2`), both only while the player drives.
// It sits on the vehicle (or below it) and joins the vehicle's presentation when created.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/presentation/VehiclePresentationPart.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

class RodoVSGauges;

class VehicleGauges : public VehiclePresentationPart {
    RV_COMPONENT(VehicleGauges)
  public:
    VehicleGauges();

    // Smoothed fractions of full scale, one pair per model.
    float speedFactorSpeedometerModel1 = 0;
    float rpmFactorSpeedometerModel1 = 0;
    float speedFactorSpeedometerModel2 = 0;
    float rpmFactorSpeedometerModel2 = 0;

    RodoVSGauges* panel() const;

    void SpeedometerAndOthers();

    void setUpGauges(RodoVehicleController& v) override;
    void gauges(RodoVehicleController& v) override;

  private:
    void model1(float dt);
    void model2(float dt);
    float speedTarget() const;
    float rpmTarget() const;
    float emptiness() const;
};

RV_DESCRIBE(VehicleGauges) {
    RV_BASE(engine::Component);
    RV_FIELD(speedFactorSpeedometerModel1);
    RV_FIELD(rpmFactorSpeedometerModel1);
    RV_FIELD(speedFactorSpeedometerModel2);
    RV_FIELD(rpmFactorSpeedometerModel2);
    RV_OP(SpeedometerAndOthers);
}

}  // namespace game

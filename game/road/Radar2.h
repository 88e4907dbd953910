// A speed camera: a trigger volume with a limit in km/h. When a collider carrying the camera's `Tag`
// enters and the vehicle it belongs to is faster than `Limite` (strictly), the player is fined 2000
// reais, the fine notice shows for 8 seconds and the stored fine count "Multas" grows by one.
//
// The speed measured is that of the vehicle that entered — the one whose collider (or coupled trailer)
// crossed the volume; a tagged collider on no vehicle is measured as the scene's current vehicle, and
// only without one as `Bus`, the vehicle found at start. A vehicle is judged once per pass, however many
// tagged colliders it carries. The count is read back from the store before it grows, so several
// cameras in one scene never write over each other's fines.
//
// `OffSpeed` is the empty companion component some camera objects carry.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "game/road/VehiclePasses.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

class Radar2 : public engine::Component {
    RV_COMPONENT(Radar2)
  public:
    static constexpr float kFine = 2000.0f;
    static constexpr float kNoticeSeconds = 8.0f;

    std::string Tag;
    RodoVehicleController* Bus = nullptr;
    float Limite = 0.0f;
    float Vel = 0.0f;
    engine::GameObject* Multaa = nullptr;
    int MultasQtd = 0;

    // Vel = the speed of the scene's current vehicle.
    void Radair();
    // Fines when `Vel` is above `Limite`.
    void Multa();

    void onStart() override;
    void onTriggerEnter(engine::Collider* other) override;
    void onTriggerExit(engine::Collider* other) override;

  private:
    RodoVehicleController* current() const;
    engine::Coroutine Rad();
    VehiclePasses passes_;
};
RV_DESCRIBE(Radar2) {
    RV_BASE(engine::Component);
    RV_FIELD(Tag);
    RV_FIELD(Bus);
    RV_FIELD(Limite);
    RV_FIELD(Vel);
    RV_FIELD(Multaa);
    RV_FIELD(MultasQtd);
    RV_OP(Radair);
    RV_OP(Multa);
}

class OffSpeed : public engine::Component {
    RV_COMPONENT(OffSpeed)
};
RV_DESCRIBE(OffSpeed) {
    RV_BASE(engine::Component);
}

}  // namespace game

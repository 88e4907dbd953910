// The smoke and dust of one vehicle: exhaust smoke that thickens with the pedal while the engine runs
// below a speed, engine smoke once the vehicle is badly damaged, and dust thrown up by each wheel on
// the surfaces the vehicle lists. It sits on the vehicle's root object next to `RodoVehicleController`
// and joins the vehicle's presentation when created; the vehicle prepares the emitters at start and
// has them driven once per frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/presentation/RecordLookups.h"
#include "game/presentation/VehiclePresentationPart.h"
#include "game/vehicle/RodoVehicleController.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class VehicleParticles : public VehiclePresentationPart {
    RV_COMPONENT(VehicleParticles)
  public:
    VehicleParticles();

    void DisableParticles();
    void ParticlesEmitter();

    // ---- the vehicle's seams
    void setUpParticles(RodoVehicleController& v) override;
    void particles(RodoVehicleController& v) override;

  private:
    void placeDust(size_t index, engine::Transform& dust, const engine::Vector3& point);
    // Where a wheel's dust was last put, and the dust object's world stamp right after.
    struct DustPlace {
        const engine::Transform* dust = nullptr;
        uint64_t stamp = 0;
        engine::Vector3 point;
    };
    RecordLookups<engine::ParticleSystem> lookups_;  // the frame's smoke and dust objects
    std::vector<DustPlace> dustPlaces_;
};

RV_DESCRIBE(VehicleParticles) {
    RV_BASE(engine::Component);
}

}  // namespace game

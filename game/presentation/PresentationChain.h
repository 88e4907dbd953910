// Several presentation parts on one vehicle. The vehicle holds one presentation; the first part that
// attaches installs a chain there, and every later part joins it, so cameras, gauges, lights and sounds
// are written and tested apart and still all hear every seam, in the order they attached.
#pragma once

#include <vector>

#include "game/vehicle/VehiclePresentation.h"

namespace game {

class PresentationChain : public VehiclePresentation {
  public:
    // Joins `part` to the vehicle's chain (installing one when the vehicle has none yet).
    static void attach(RodoVehicleController& vehicle, VehiclePresentation* part);
    // Leaves it; nothing happens when the part was not attached.
    static void detach(RodoVehicleController& vehicle, VehiclePresentation* part);
    const std::vector<VehiclePresentation*>& parts() const { return parts_; }

    void setUpCameraLayers(RodoVehicleController& v) override;
    void setUpCameras(RodoVehicleController& v) override;
    void setUpGauges(RodoVehicleController& v) override;
    void setUpSkidMarkBuffers(RodoVehicleController& v) override;
    void setUpSounds(RodoVehicleController& v) override;
    void setUpParticles(RodoVehicleController& v) override;
    void disableAllLights(RodoVehicleController& v) override;
    void setUpLights(RodoVehicleController& v) override;
    void setUpSkidMarks(RodoVehicleController& v) override;
    void keepRestMeshes(RodoVehicleController& v) override;
    void restoreRestMeshes(RodoVehicleController& v) override;
    void sounds(RodoVehicleController& v) override;
    void lights(RodoVehicleController& v) override;
    void particles(RodoVehicleController& v) override;
    void gauges(RodoVehicleController& v) override;
    void damage(RodoVehicleController& v) override;
    void skidMarks(RodoVehicleController& v) override;
    void cameras(RodoVehicleController& v) override;
    void impact(RodoVehicleController& v) override;
    bool hasEngineSound(const RodoVehicleController& v) const override;
    void setEngineSoundPitch(RodoVehicleController& v, float pitch) override;
    bool turboWhistlePlaying(const RodoVehicleController& v) const override;
    void playTurboWhistle(RodoVehicleController& v) override;

  private:
    // Calls `call` on the parts attached now: one that joins or leaves meanwhile changes nothing until
    // the next seam.
    template <class F>
    void each(F&& call);

    std::vector<VehiclePresentation*> parts_;
};

}  // namespace game

// The seams between the vehicle simulation and what the player sees and hears of it. The vehicle calls
// these at fixed points of its start, frame, physics and after-frame work; the presentation components
// (cameras, lights, sounds, particles and damage, gauges, skid marks) override them. The base does
// nothing, so a vehicle without presentation drives exactly the same.
#pragma once

namespace game {

class RodoVehicleController;

class VehiclePresentation {
  public:
    virtual ~VehiclePresentation() = default;

    // Start.
    virtual void setUpCameraLayers(RodoVehicleController&) {}
    virtual void setUpCameras(RodoVehicleController&) {}
    virtual void setUpGauges(RodoVehicleController&) {}
    virtual void setUpSkidMarkBuffers(RodoVehicleController&) {}
    virtual void setUpSounds(RodoVehicleController&) {}
    virtual void setUpParticles(RodoVehicleController&) {}
    virtual void disableAllLights(RodoVehicleController&) {}
    virtual void setUpLights(RodoVehicleController&) {}
    virtual void setUpSkidMarks(RodoVehicleController&) {}
    // Enable / disable: rest copies of the deformable meshes, and the repair of dents.
    virtual void keepRestMeshes(RodoVehicleController&) {}
    virtual void restoreRestMeshes(RodoVehicleController&) {}

    // Frame.
    virtual void sounds(RodoVehicleController&) {}
    virtual void lights(RodoVehicleController&) {}
    virtual void particles(RodoVehicleController&) {}
    virtual void gauges(RodoVehicleController&) {}
    // Physics step: dents from gathered impacts.
    virtual void damage(RodoVehicleController&) {}
    // After frame.
    virtual void skidMarks(RodoVehicleController&) {}
    virtual void cameras(RodoVehicleController&) {}
    // Contact begin: damage and impact sounds.
    virtual void impact(RodoVehicleController&) {}

    // Engine sound: the starter sets the pitch to 0.5 when the vehicle has an engine sound.
    virtual bool hasEngineSound(const RodoVehicleController&) const { return false; }
    virtual void setEngineSoundPitch(RodoVehicleController&, float) {}
    // Turbo whistle on automatic up-shifts.
    virtual bool turboWhistlePlaying(const RodoVehicleController&) const { return false; }
    virtual void playTurboWhistle(RodoVehicleController&) {}
};

}  // namespace game

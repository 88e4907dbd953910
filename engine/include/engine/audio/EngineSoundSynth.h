// A layered engine sound fed from engine speed and load. A few looping recordings of the engine at known
// speeds play at once; each is pitched by rpm / its recorded rpm and the two nearest the current speed
// are cross-faded at equal power, so the sound never pitches far from where it was recorded. The
// on-load layers grow with the pedal (a pulling engine is louder and harsher); an off-load layer
// takes over as the pedal lifts (the engine braking). A gear shift cuts the load, and the engine
// hitting its speed limit under load stutters like a governor cutting in.
//
// The vehicle feeds the inputs every frame (speed, rpm, shifting, pedal, reversing, listener camera)
// and reads `rpmLimit` and `gasPedalMode`. With GasPedalMode::Simulated the pedal value follows
// `gasPedalPressed` at `pedalSpeed` per second; with External it is `gasPedalValue` as given.
// Speed, top speed, reversing and the listener camera are kept for the feeding scripts and for
// watching; the sound itself depends on rpm, load and shifting only.
// The layer sources are children of this object, named "Engine layer N" and "Engine off-load".
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioSource;

enum class GasPedalMode { Simulated, External };
RV_DESCRIBE_ENUM(GasPedalMode) {
    RV_VALUE(Simulated);
    RV_VALUE(External);
}

struct EngineSoundLayer {
    std::string clip;
    float rpm = 1000;  // engine speed the clip was recorded at
};
RV_DESCRIBE(EngineSoundLayer) {
    RV_FIELD(clip);
    RV_FIELD(rpm);
}

class EngineSoundSynth : public Component {
    RV_COMPONENT(EngineSoundSynth)
  public:
    struct LayerMix {
        float pitch = 1;
        float volume = 0;
    };

    // ---- fed by the vehicle
    float maxSpeed = 120;  // km/h
    float speed = 0;       // km/h
    bool isShifting = false;
    float engineRpm = 700;
    float gasPedalValue = 0;  // 0…1
    bool gasPedalPressed = false;
    bool isReversing = false;
    GameObject* listenerCamera = nullptr;
    // ---- read by the vehicle
    float rpmLimit = 2500;
    GasPedalMode gasPedalMode = GasPedalMode::Simulated;

    // ---- the sound
    float idleRpm = 700;
    float volume = 1;
    float pedalSpeed = 4;      // simulated pedal travel per second
    float onLoadFloor = 0.4f;  // on-load layers' share of their volume with the pedal up
    float offLoadVolume = 0.6f;
    float spatialBlend = 1;
    float minDistance = 10;  // metres
    std::vector<EngineSoundLayer> layers = {
        {"engine_idle", 700}, {"engine_low", 1200}, {"engine_mid", 1800}, {"engine_high", 2400}};
    EngineSoundLayer offLoadLayer = {"engine_offload", 1500};

    // ---- run time
    float load = 0;  // the pedal in use this frame, 0…1

    // The mix for an engine at `rpm` under `pedal` (0…1): one entry per layer, then the off-load layer.
    std::vector<LayerMix> mix(float rpm, float pedal) const;
    // The layer sources (created with the component), in the order of mix().
    std::vector<AudioSource*> layerSources() const;

    void onCreate() override;
    void onFrame() override;
    void onDisable() override;

  private:
    AudioSource* makeLayer(const std::string& name, const std::string& clip);
    std::vector<AudioSource*> sources_;
};

RV_DESCRIBE(EngineSoundSynth) {
    RV_BASE(engine::Component);
    RV_FIELD(maxSpeed);
    RV_FIELD(speed);
    RV_FIELD(isShifting);
    RV_FIELD(engineRpm);
    RV_FIELD(gasPedalValue);
    RV_FIELD(gasPedalPressed);
    RV_FIELD(isReversing);
    RV_FIELD(listenerCamera);
    RV_FIELD(rpmLimit);
    RV_FIELD(gasPedalMode);
    RV_FIELD(idleRpm);
    RV_FIELD(volume);
    RV_FIELD(pedalSpeed);
    RV_FIELD(onLoadFloor);
    RV_FIELD(offLoadVolume);
    RV_FIELD(spatialBlend);
    RV_FIELD(minDistance);
    RV_FIELD(layers);
    RV_FIELD(offLoadLayer);
    RV_FIELD(load);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::EngineSoundSynth)

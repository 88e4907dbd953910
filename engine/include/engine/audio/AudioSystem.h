// Plays the scene's sound sources. Once per frame, after everything else (onFrameEnd), it brings every
// source's play position up to the clock and works out how each voice should sound to the active
// listener: loudness, pitch, direction, Doppler velocity and filters (SourceMix). With a sound device
// (the windowed game) an OpenAL Soft backend renders exactly that; without one — the headless runner,
// or a machine with no sound card, which is said once in the log — the same model runs silently, so
// the game behaves the same with or without sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine {

class AudioListener;
class OpenAlBackend;

// How one source sounds to the listener this frame.
struct SourceMix {
    bool heard = false;  // there is an active listener
    float gain = 0;      // source volume × distance attenuation × the listener's volume
    float pitch = 1;     // playback rate
    float distance = 0;  // metres to the listener
    float spatialBlend = 0;
    Vector3 direction;      // unit vector in the listener's frame (x right, y up, z ahead), zero for 2D
    Vector3 velocity;       // source velocity relative to the listener, in its frame, × dopplerLevel
    float lowpassGain = 1;  // response of the low-pass filters at kLowpassReference (1: unfiltered)
    float distortion = 0;   // 0…1
};

class AudioSystem : public System {
  public:
    // The frequency at which low-pass filters are rendered (the backend's high-frequency shelf).
    static constexpr float kLowpassReference = 5000.0f;

    // Adds the audio system to `runtime` once. `windowed` opens the sound device; without it (the
    // headless runner) sounds are modelled but not played.
    static AudioSystem& install(Runtime& runtime, bool windowed);

    AudioSystem(Runtime& runtime, bool openDevice);
    ~AudioSystem() override;

    bool hasDevice() const { return backend_ != nullptr; }
    // Low-pass and distortion are rendered (the device has the effects extension).
    bool hasEffects() const;
    // Voices the backend is playing now.
    int playingVoices() const;

    SourceMix mixFor(const AudioSource& source) const;

    void onFrameEnd() override;
    void onSceneUnloaded() override;

  private:
    using Motion = AudioSource::Motion;
    // The velocity as of the last frame's end; zero for what was not in the mix then.
    Vector3 velocityOf(const Motion& m) const;
    void track(Motion& m, const Transform& where, float dt);

    Runtime& runtime_;
    std::unique_ptr<OpenAlBackend> backend_;
    // Each source keeps its own motion; the listener's is here.
    Motion listener_;
    uint64_t listenerObject_ = 0;
    // Bumped when a scene goes, so nothing carries motion over from the last one.
    uint64_t epoch_ = 1;
    int64_t trackedFrame_ = 0;
    bool warnedNoListener_ = false;
};

}  // namespace engine

// A sound emitter on an object. It plays its clip (by name, see ClipLibrary) from the object's position,
// plus any number of overlapping one-shots. Play positions advance with the runtime's unscaled clock times
// the pitch, so whether a sound is still playing is known with no sound device at all, and a paused game
// (time scale 0) does not freeze sounds. The audio backend only renders what this model says.
//
// Rules the game relies on:
//   - PlayOneShot plays a clip once, whatever `loop` says; isPlaying() is true while a one-shot plays.
//   - Play() restarts the clip from the start; Stop() ends the clip and every one-shot; Pause() holds both
//     (isPlaying() is false while paused) and UnPause() resumes them.
//   - Switching the source or its object off stops it; switching it on plays it when `playOnAwake` is set.
//   - A pitch of 0 holds the play position; negative pitches count as 0.
// Loudness: `volume` (0…1), times the attenuation min(1, minDistance / distance) with the distance clamped
// to maxDistance, blended from none (`spatialBlend` 0, a plain 2D sound) to full (1, fully positional).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
    RV_COMPONENT(AudioSource)
  public:
    // One sound being played by the source: its clip or a one-shot. Read by the backend.
    struct Voice {
        uint64_t id = 0;  // unique for the process; a restart gets a new id
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // seconds into the clip
        float volumeScale = 1;
        bool loop = false;
        bool oneShot = false;
    };
    // Overlapping one-shots beyond this drop the oldest.
    static constexpr size_t kMaxOneShots = 16;

    std::string clip;
    bool loop = false;
    float pitch = 1;
    float volume = 1;
    float spatialBlend = 0;
    float minDistance = 1;    // metres
    float maxDistance = 500;  // metres
    bool playOnAwake = true;
    bool mute = false;
    float dopplerLevel = 1;

    AudioSource();

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.0f);

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip; setting it seeks (and sets where the next Play starts while stopped).
    float time() const;
    void setTime(float seconds);
    // Length of `clip` in seconds, 0 when it is missing.
    float clipLength() const;
    // The resolved `clip`, null when it is empty or missing.
    std::shared_ptr<const AudioClip> clipData() const;

    // What is playing now (the clip first, then the one-shots).
    const std::vector<Voice>& voices() const;
    uint64_t sourceId() const { return sourceId_; }
    // Brings the play positions up to the runtime's clock; everything above calls it.
    void advance() const;

    // Combined loudness before the listener's volume, for a listener at `distance` metres.
    float gainAtDistance(float distance) const;

    void onEnable() override;
    void onDisable() override;

  private:
    friend class AudioSystem;
    // Where the audio system last saw the source, for its Doppler velocity. `epoch` tells the system's
    // scenes apart; `stamp` is the transform's world stamp then (the same stamp, the same place).
    struct Motion {
        Vector3 position;
        Vector3 velocity;
        int64_t frame = 0;
        uint64_t epoch = 0;
        uint64_t stamp = 0;
    };

    std::shared_ptr<const AudioClip> resolve(const std::string& name) const;
    double now() const;
    float effectivePitch() const;

    uint64_t sourceId_;
    mutable std::vector<Voice> voices_;
    mutable double clock_ = -1;
    mutable std::string resolvedName_;
    mutable std::shared_ptr<const AudioClip> resolved_;
    mutable std::vector<std::string> reported_;  // clip names already reported as missing
    mutable std::string playingClip_;
    bool paused_ = false;
    double startAt_ = 0;
    Motion motion_;
};

RV_DESCRIBE(AudioSource) {
    RV_BASE(engine::Component);
    RV_FIELD(clip);
    RV_FIELD(loop);
    RV_FIELD(pitch);
    RV_FIELD(volume);
    RV_FIELD(spatialBlend);
    RV_FIELD(minDistance);
    RV_FIELD(maxDistance);
    RV_FIELD(playOnAwake);
    RV_FIELD(mute);
    RV_FIELD(dopplerLevel);
    b.property(
        "time", [](const AudioSource& s) { return s.time(); }, [](AudioSource& s, float v) { s.setTime(v); });
    RV_OP(Play);
    RV_OP(Pause);
    RV_OP(UnPause);
    RV_OP(Stop);
    RV_OP(PlayOneShot);
}

}  // namespace engine

RV_EXTERN_TYPE(engine::AudioSource)

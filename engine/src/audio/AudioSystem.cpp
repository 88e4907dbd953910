/*
 * Works out once per frame how each source reaches the listener and hands its voices to the OpenAL
 * backend. onFrameEnd tracks the motion of listener and sources first, since mixFor derives
 * Doppler from those velocities, and then renders each playing source between beginFrame and
 * endFrame. Without a backend the play positions still advance, so playback ends on time even in
 * silence. Tracked motion counts only within one scene epoch, which changes when a scene is
 * unloaded.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "OpenAlBackend.h"
#include "engine/audio/AudioDistortionFilter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"

namespace engine {

namespace {

// Moves faster than this between two frames are teleports, not motion the ear should hear as Doppler.
constexpr float kMaxAudibleSpeed = 500.0f;

// Several filters do not add up: the lowest low-pass gain and the highest distortion win. mixFor
// calls this for the source and then for the listener, on the same mix.
void applyFilters(const GameObject* object, SourceMix& mix) {
    if (!object) return;
    for (auto* f : object->GetComponents<AudioLowPassFilter>())
        if (f->enabled())
            mix.lowpassGain = std::min(mix.lowpassGain, f->responseAt(AudioSystem::kLowpassReference));
    for (auto* f : object->GetComponents<AudioDistortionFilter>())
        if (f->enabled()) mix.distortion = std::max(mix.distortion, f->effectiveLevel());
}

}  // namespace

// A runtime has one audio system; when it already exists, `windowed` has no effect.
AudioSystem& AudioSystem::install(Runtime& runtime, bool windowed) {
    if (AudioSystem* existing = runtime.system<AudioSystem>()) return *existing;
    return runtime.addSystem(std::make_unique<AudioSystem>(runtime, windowed));
}

// Without a device request the backend stays null and nothing is logged; a failed open also leaves
// it null, but warns.
AudioSystem::AudioSystem(Runtime& runtime, bool openDevice) : runtime_(runtime) {
    if (!openDevice) return;
    std::string error;
    backend_ = OpenAlBackend::open(error);
    if (!backend_) runtime_.log().warning("Audio: " + error + "; the game runs silently.");
}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::hasEffects() const {
    return backend_ && backend_->hasEffects();
}

int AudioSystem::playingVoices() const {
    return backend_ ? backend_->voiceCount() : 0;
}

// Motion not tracked in the latest frame of this epoch counts as rest, so a stale velocity is not
// heard.
Vector3 AudioSystem::velocityOf(const Motion& m) const {
    return m.epoch == epoch_ && m.frame == trackedFrame_ ? m.velocity : Vector3{};
}

// A velocity needs a position from the frame just before. After a gap, a new epoch or a zero time
// step it is zero, and only the position is recorded.
void AudioSystem::track(Motion& m, const Transform& where, float dt) {
    const int64_t frame = runtime_.time().frameCount;
    const uint64_t stamp = where.worldStamp();
    const bool followsOn = m.epoch == epoch_ && m.frame == frame - 1;
    if (followsOn && stamp == m.stamp) {
        // Not moved since the last frame: the same place, at rest.
        m.velocity = {};
        // Position, stamp and epoch still hold, but the frame must be renewed or the next frame
        // would look like a gap.
        m.frame = frame;
        return;
    }
    const Vector3 position = where.position();
    if (!followsOn || dt <= 0) {
        m.velocity = {};
    } else {
        m.velocity = (position - m.position) * (1.0f / dt);
        // Written as a negated test so that a NaN speed is also reset; a plain greater-than would
        // let it pass.
        if (!(m.velocity.magnitude() <= kMaxAudibleSpeed)) m.velocity = {};
    }
    m.position = position;
    m.frame = frame;
    m.epoch = epoch_;
    m.stamp = stamp;
}

SourceMix AudioSystem::mixFor(const AudioSource& source) const {
    SourceMix mix;
    mix.pitch = std::isfinite(source.pitch) ? std::max(source.pitch, 0.0f) : 1.0f;
    mix.spatialBlend =
        std::isfinite(source.spatialBlend) ? std::clamp(source.spatialBlend, 0.0f, 1.0f) : 0.0f;
    const AudioListener* listener = AudioListener::active(runtime_);
    // Without a listener the mix goes back with `heard` not set here.
    if (!listener || !source.gameObject()) return mix;
    mix.heard = true;
    const Transform& ears = listener->transform();
    // Turns world vectors into the listener's own axes, so direction and velocity are relative to
    // the ears.
    const Quaternion toListener = ears.rotation().inverse();
    const Vector3 local = toListener * (source.transform().position() - ears.position());
    mix.distance = local.magnitude();
    mix.gain = source.gainAtDistance(mix.distance) * AudioListener::effectiveVolume();
    // Almost on top of the listener there is no usable direction, and dividing by the distance
    // would blow up.
    if (mix.spatialBlend > 0 && mix.distance > 1e-4f) {
        mix.direction = local * (1.0f / mix.distance);
        const float doppler =
            std::isfinite(source.dopplerLevel) ? std::clamp(source.dopplerLevel, 0.0f, 5.0f) : 0.0f;
        // Scaled by both settings: a Doppler level of 1 with a spatial blend of 0.5 passes on half
        // the relative velocity.
        mix.velocity =
            toListener * (velocityOf(source.motion_) - velocityOf(listener_)) * (doppler * mix.spatialBlend);
    }
    applyFilters(source.gameObject(), mix);
    applyFilters(listener->gameObject(), mix);
    return mix;
}

void AudioSystem::onFrameEnd() {
    const float dt = runtime_.time().deltaTime;
    std::vector<AudioSource*> sources = runtime_.FindObjectsOfType<AudioSource>();
    const AudioListener* listener = AudioListener::active(runtime_);
    if (listener) {
        // When another object becomes the listener, the jump between the two must not read as
        // movement.
        if (listener->gameObject()->id() != listenerObject_) listener_ = {};
        listenerObject_ = listener->gameObject()->id();
        track(listener_, listener->transform(), dt);
    }
    // A source left out this frame (destroyed or switched off) starts again from rest when it is back.
    for (AudioSource* s : sources) track(s->motion_, s->transform(), dt);
    // Must be set before mixFor runs below, because velocityOf accepts only motion stamped with
    // this frame.
    trackedFrame_ = runtime_.time().frameCount;

    if (!backend_) {
        // A source with nothing playing has no play position to bring up; it catches up on its clock
        // before anything starts on it.
        for (AudioSource* s : sources)
            if (!s->voices_.empty()) s->advance();
        return;
    }
    backend_->beginFrame();
    bool anyPlaying = false;
    for (AudioSource* s : sources) {
        // voices() advances the source first, so voices that have just finished are not rendered.
        const auto& voices = s->voices();
        if (voices.empty()) continue;
        anyPlaying = true;
        const SourceMix mix = mixFor(*s);
        for (const AudioSource::Voice& v : voices) backend_->render(v, mix, s->isPaused());
    }
    backend_->endFrame();
    for (const std::string& m : backend_->takeMessages()) runtime_.log().warning("Audio: " + m);
    if (anyPlaying && !listener && !warnedNoListener_) {
        warnedNoListener_ = true;
        runtime_.log().warning("Audio: sounds are playing but no AudioListener is active; nothing is heard.");
    }
}

void AudioSystem::onSceneUnloaded() {
    // Outdates the stored motion of every source at once, without visiting them.
    ++epoch_;
    listener_ = {};
}

}  // namespace engine

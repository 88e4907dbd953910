/*
 * Keeps the voices a source is playing and moves their positions along with the unscaled clock; it
 * makes no sound itself. Time is caught up on demand: the control calls and the queries about
 * playback run advance, which adds the time passed and drops finished voices. Play starts the
 * single main voice and PlayOneShot adds independent ones beside it. Clip names are looked up
 * through ClipLibrary.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
uint64_t nextId() {
    static uint64_t last = 0;
    return ++last;
}
}  // namespace

AudioSource::AudioSource() : sourceId_(nextId()) {}

double AudioSource::now() const {
    GameObject* o = gameObject();
    return o ? o->runtime().time().unscaledTime : 0.0;
}

// A negative pitch counts as 0, which holds the position still instead of running it backwards.
float AudioSource::effectivePitch() const {
    if (!std::isfinite(pitch)) return 1.0f;
    return std::max(pitch, 0.0f);
}

std::shared_ptr<const AudioClip> AudioSource::resolve(const std::string& name) const {
    if (name.empty() || !gameObject()) return nullptr;
    ClipLoadResult r = ClipLibrary::find(gameObject()->runtime(), name);
    // A missing clip may be asked for again and again, so each name is logged once per source.
    if (!r && std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.push_back(name);
        gameObject()->runtime().log().warning("AudioSource on \"" + gameObject()->name + "\": " + r.error);
    }
    return r.clip;
}

std::shared_ptr<const AudioClip> AudioSource::clipData() const {
    // Fields are read from a file before the source is on an object; look the clip up once it is.
    if (!gameObject()) return nullptr;
    // The name is remembered even when the lookup fails, so a missing clip is not searched for
    // again until `clip` changes.
    if (clip != resolvedName_) {
        resolvedName_ = clip;
        resolved_ = resolve(clip);
    }
    return resolved_;
}

float AudioSource::clipLength() const {
    auto c = clipData();
    return c ? c->length() : 0.0f;
}

void AudioSource::advance() const {
    const double t = now();
    // A negative clock, or one ahead of the current time, restarts from now with no time passed.
    if (clock_ < 0 || t < clock_) clock_ = t;
    const double dt = (t - clock_) * effectivePitch();
    // Moves on even while paused, so the time spent paused is not added after UnPause.
    clock_ = t;
    // As on any mixer: giving a playing source another clip stops it; `loop` applies live.
    if (clip != playingClip_) std::erase_if(voices_, [](const Voice& v) { return !v.oneShot; });
    for (Voice& v : voices_)
        if (!v.oneShot) v.loop = loop;
    if (paused_ || dt <= 0) return;
    for (Voice& v : voices_) {
        const double length = v.clip->length();
        v.position += dt;
        // The remainder copes with several loops in one step: 4.5 seconds into a 2-second clip
        // becomes 0.5.
        if (v.loop && length > 0) v.position = std::fmod(v.position, length);
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.clip->length(); });
}

const std::vector<AudioSource::Voice>& AudioSource::voices() const {
    advance();
    return voices_;
}

bool AudioSource::isPlaying() const {
    // Nothing to bring up: only Play and PlayOneShot add voices, and they catch the clock up first.
    if (voices_.empty()) return false;
    advance();
    return !paused_ && !voices_.empty();
}

float AudioSource::time() const {
    advance();
    for (const Voice& v : voices_)
        if (!v.oneShot) return static_cast<float>(v.position);
    return static_cast<float>(startAt_);
}

void AudioSource::setTime(float seconds) {
    advance();
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const float length = clipLength();
    // Kept just below the end, because advance drops a non-looping voice whose position reaches
    // the length.
    if (length > 0 && seconds >= length) seconds = std::nextafter(length, 0.0f);
    for (Voice& v : voices_)
        if (!v.oneShot) {
            v.position = seconds;
            v.id = nextId();  // the backend restarts it at the new position
            return;
        }
    // With no main voice the position waits for the next Play, which uses it once and resets it to
    // 0.
    startAt_ = seconds;
}

void AudioSource::Play() {
    advance();
    if (!isActiveAndEnabled()) {
        if (gameObject())
            gameObject()->runtime().log().warning("AudioSource on \"" + gameObject()->name +
                                                  "\": cannot play while it is switched off");
        return;
    }
    // Playing again replaces the main voice, while running one-shots carry on.
    std::erase_if(voices_, [](const Voice& v) { return !v.oneShot; });
    paused_ = false;
    auto c = clipData();
    if (!c) return;
    Voice v;
    v.id = nextId();
    v.clip = std::move(c);
    // Limited again here, since the clip may have changed to a shorter one after setTime stored
    // the position.
    v.position = std::min<double>(startAt_, std::max(0.0f, v.clip->length() - 1e-6f));
    v.loop = loop;
    startAt_ = 0;
    // advance compares this with `clip` to notice a swapped clip and stop the main voice.
    playingClip_ = clip;
    voices_.insert(voices_.begin(), std::move(v));
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    advance();
    if (!isActiveAndEnabled()) return;
    auto c = oneShotClip == clip ? clipData() : resolve(oneShotClip);
    if (!c) return;
    size_t oneShots = 0;
    for (const Voice& v : voices_) oneShots += v.oneShot ? 1 : 0;
    // One-shots are appended as they start, so the first one found is the oldest, and it makes
    // room for the new one.
    if (oneShots >= kMaxOneShots)
        voices_.erase(std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.oneShot; }));
    Voice v;
    v.id = nextId();
    v.clip = std::move(c);
    v.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    v.oneShot = true;
    voices_.push_back(std::move(v));
}

void AudioSource::Pause() {
    advance();
    paused_ = true;
}

void AudioSource::UnPause() {
    advance();
    paused_ = false;
}

void AudioSource::Stop() {
    advance();
    voices_.clear();
    paused_ = false;
}

// Inverse-distance falloff, mixed in by the spatial blend. With volume 1, minDistance 2, distance
// 8 and blend 0.5, the attenuation is 0.25 and the gain 0.625. Beyond maxDistance the gain stays
// level instead of fading to zero.
float AudioSource::gainAtDistance(float distance) const {
    if (mute) return 0.0f;
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    const float blend = std::isfinite(spatialBlend) ? std::clamp(spatialBlend, 0.0f, 1.0f) : 0.0f;
    const float lo = std::isfinite(minDistance) ? std::max(minDistance, 0.0f) : 1.0f;
    const float hi = std::isfinite(maxDistance) ? std::max(maxDistance, lo) : 500.0f;
    float attenuation = 1.0f;
    if (std::isfinite(distance)) {
        const float d = std::clamp(distance, lo, hi);
        // `d` can only be 0 when minDistance is 0; the test avoids dividing zero by zero.
        attenuation = d > 0 ? std::min(1.0f, lo / d) : 1.0f;
    }
    return v * (1.0f + (attenuation - 1.0f) * blend);
}

void AudioSource::onEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::onDisable() {
    Stop();
}

}  // namespace engine

RV_DEFINE_TYPE(engine::AudioSource)

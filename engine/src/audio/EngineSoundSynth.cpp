/*
 * Blends looped recordings into one engine sound that follows rpm and pedal. onCreate sets up a
 * source for each layer and a last one for the off-load sound. Each frame onFrame eases the pedal,
 * asks mix for pitches and volumes, adds the limiter stutter and writes the results to the
 * sources. The two lists are matched by index, so mix and onCreate must keep the same order.
 */
#include "engine/audio/EngineSoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;
// Governor stutter: cuts per second and how deep they go.
constexpr float kLimiterRate = 12.0f;
constexpr float kLimiterDepth = 0.45f;

float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

// Returns one entry per layer in the order of `layers`, then the off-load entry. Non-finite
// settings fall back to defaults, and the limit is settled first because idle and rpm are clamped
// to it.
std::vector<EngineSoundSynth::LayerMix> EngineSoundSynth::mix(float rpm, float pedal) const {
    const float limit = std::max(finiteOr(rpmLimit, 2500.0f), 1.0f);
    const float idle = std::clamp(finiteOr(idleRpm, 700.0f), 1.0f, limit);
    rpm = std::clamp(finiteOr(rpm, idle), 0.0f, limit);
    pedal = std::clamp(finiteOr(pedal, 0.0f), 0.0f, 1.0f);
    const float master = std::clamp(finiteOr(volume, 1.0f), 0.0f, 1.0f);
    const float floor = std::clamp(finiteOr(onLoadFloor, 0.4f), 0.0f, 1.0f);

    std::vector<LayerMix> out(layers.size() + 1);
    // Layers in order of recorded speed; weights cross-fade the two neighbours of `rpm` at equal power.
    std::vector<size_t> order(layers.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices rather than layers, so the result keeps the order the sources were made in.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return layers[a].rpm < layers[b].rpm; });
    std::vector<float> weight(layers.size(), 0.0f);
    if (!order.empty()) {
        // Below the slowest or above the fastest recording, the nearest layer plays alone and only
        // its pitch follows the engine.
        if (rpm <= layers[order.front()].rpm) {
            weight[order.front()] = 1;
        } else if (rpm >= layers[order.back()].rpm) {
            weight[order.back()] = 1;
        } else {
            for (size_t k = 0; k + 1 < order.size(); ++k) {
                const float lo = layers[order[k]].rpm, hi = layers[order[k + 1]].rpm;
                if (rpm >= lo && rpm <= hi) {
                    // Halfway between layers at 1000 and 2000 rpm, `t` is 0.5 and both weights are
                    // about 0.707, whose squares add up to 1. Equal speeds use 0 to avoid dividing
                    // by zero.
                    const float t = hi > lo ? (rpm - lo) / (hi - lo) : 0.0f;
                    weight[order[k]] = std::cos(t * std::numbers::pi_v<float> / 2);
                    weight[order[k + 1]] = std::sin(t * std::numbers::pi_v<float> / 2);
                    break;
                }
            }
        }
    }
    // With a floor of 0.4, half pedal gives 0.4 + 0.6 * 0.5 = 0.7.
    const float onLoad = floor + (1.0f - floor) * pedal;
    for (size_t i = 0; i < layers.size(); ++i) {
        const float recorded = std::max(finiteOr(layers[i].rpm, 1000.0f), 1.0f);
        // A recording made at 1000 rpm plays at pitch 1.5 for 1500 rpm.
        out[i].pitch = std::clamp(rpm / recorded, kMinPitch, kMaxPitch);
        out[i].volume = master * weight[i] * onLoad;
    }
    // The off-load sound belongs to an engine turning above idle with the pedal up (engine braking).
    const float aboveIdle = std::clamp((rpm - idle) / 300.0f, 0.0f, 1.0f);
    const float recorded = std::max(finiteOr(offLoadLayer.rpm, 1500.0f), 1.0f);
    out.back().pitch = std::clamp(rpm / recorded, kMinPitch, kMaxPitch);
    // With the pedal up, idle at 700 and the engine at 850 rpm, `aboveIdle` is 0.5, so a setting
    // of 0.6 gives 0.3 of the master volume. Full pedal silences it.
    out.back().volume =
        master * std::clamp(finiteOr(offLoadVolume, 0.6f), 0.0f, 1.0f) * (1.0f - pedal) * aboveIdle;
    return out;
}

std::vector<AudioSource*> EngineSoundSynth::layerSources() const {
    return sources_;
}

AudioSource* EngineSoundSynth::makeLayer(const std::string& name, const std::string& clip) {
    // A copy of a vehicle brings its layer objects along; reuse them.
    Transform* child = transform().Find(name);
    GameObject* object = child ? child->gameObject() : runtime().CreateGameObject(name, &transform());
    AudioSource* s = object->GetComponent<AudioSource>();
    if (!s) {
        s = object->AddComponent<AudioSource>();
        // onFrame starts the layers itself, once they have a pitch and volume.
        s->playOnAwake = false;
    }
    s->clip = clip;
    s->loop = true;
    // Silent until the first onFrame writes a real volume.
    s->volume = 0;
    s->dopplerLevel = 0;
    return s;
}

void EngineSoundSynth::onCreate() {
    sources_.clear();
    for (size_t i = 0; i < layers.size(); ++i)
        sources_.push_back(makeLayer("Engine layer " + std::to_string(i + 1), layers[i].clip));
    sources_.push_back(makeLayer("Engine off-load", offLoadLayer.clip));
}

void EngineSoundSynth::onFrame() {
    const float dt = Time::deltaTime();
    // In other modes gasPedalValue is used as it was set from outside.
    if (gasPedalMode == GasPedalMode::Simulated) {
        const float target = gasPedalPressed ? 1.0f : 0.0f;
        const float step = std::max(finiteOr(pedalSpeed, 4.0f), 0.0f) * dt;
        gasPedalValue = std::clamp(finiteOr(gasPedalValue, 0.0f), 0.0f, 1.0f);
        // Limited to one step but never past the target: at speed 4 and a 0.05 second frame, a
        // full press takes five frames of 0.2.
        gasPedalValue += std::clamp(target - gasPedalValue, -step, step);
    }
    // A gear shift drops the load but leaves the pedal value alone, so the load is back as soon as
    // the shift ends.
    load = isShifting ? 0.0f : std::clamp(finiteOr(gasPedalValue, 0.0f), 0.0f, 1.0f);
    std::vector<LayerMix> m = mix(engineRpm, load);
    const float limit = std::max(finiteOr(rpmLimit, 2500.0f), 1.0f);
    // With a limit of 2500 the stutter begins at 2475 rpm, and only under more than half load.
    if (finiteOr(engineRpm, 0.0f) >= 0.99f * limit && load > 0.5f) {
        // Cuts during the first half of each of the 12 cycles per second, about 0.04 seconds at a
        // time, down to 0.55 of the volume.
        const bool cut = std::fmod(Time::time() * kLimiterRate, 1.0f) < 0.5f;
        if (cut)
            for (LayerMix& l : m) l.volume *= 1.0f - kLimiterDepth;
    }
    for (size_t i = 0; i < sources_.size() && i < m.size(); ++i) {
        AudioSource* s = sources_[i];
        if (!runtime().isAlive(s->gameObject()) || s->isDestroyed()) continue;
        s->pitch = m[i].pitch;
        s->volume = m[i].volume;
        s->spatialBlend = spatialBlend;
        s->minDistance = minDistance;
        // Also brings layers back after onDisable stopped them. Checking the clip first keeps a
        // missing one from causing a Play call every frame.
        if (!s->isPlaying() && s->isActiveAndEnabled() && !s->clip.empty() && s->clipData()) s->Play();
    }
}

// The layers play on child objects, so they are stopped here explicitly.
void EngineSoundSynth::onDisable() {
    for (AudioSource* s : sources_)
        if (runtime().isAlive(s->gameObject()) && !s->isDestroyed()) s->Stop();
}

}  // namespace engine

RV_DEFINE_TYPE(engine::EngineSoundSynth)

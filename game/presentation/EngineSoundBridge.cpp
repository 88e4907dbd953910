/*
 * Uses the vehicle's own engine source as a signal: its clip is replaced by a silent one, and its
 * pitch and volume are turned into rpm and pedal input for the synthesiser. prepare() finds the
 * components and rearms the one-time steps, which onFrame then retries until the source and a
 * camera exist. Without a synthesiser or a vehicle controller, onFrame does nothing.
 */
#include "game/presentation/EngineSoundBridge.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace game {

namespace {

engine::GameObject* renderingCamera() {
    engine::Camera* c = engine::Camera::main();
    return c && c->isActiveAndEnabled() ? c->gameObject() : nullptr;
}

}  // namespace

void EngineSoundBridge::onCreate() {
    prepare();
}

void EngineSoundBridge::onEnable() {
    prepare();
}

// Runs on creation and again on each enable. Clearing shiftPending_ lets a new shift window start
// after the object has been off.
void EngineSoundBridge::prepare() {
    engine::Transform* root = &transform();
    while (root->parent()) root = root->parent();
    car = root->gameObject();
    doOnce = doOnce2 = true;
    shiftPending_ = false;
    res = GetComponent<engine::EngineSoundSynth>();
    msv = car->GetComponent<RodoVehicleController>();
    if (!res || !msv) {
        runtime().log().warning(gameObject()->path() +
                                ": an engine-sound bridge needs an EngineSoundSynth on " +
                                "its own object and a RodoVehicleController on the vehicle's root; it does "
                                "nothing.");
        return;
    }
    res->maxSpeed = static_cast<float>(msv->_vehicleTorque.maxVelocityKMh);
}

// The gear is read at the end of the wait, so going 2, 3, 4 within one window is acknowledged as a
// single shift to 4.
engine::Coroutine EngineSoundBridge::shiftWindow() {
    co_await engine::WaitForSeconds(waitAtShifting);
    shiftPending_ = false;
    if (msv) currentGear = msv->currentGear;
    if (res) res->isShifting = false;
}

void EngineSoundBridge::onFrame() {
    if (!res || !msv) return;
    if (doOnce) {
        engine::Transform* found = car->transform().Find("Sound of engine");
        stockSound = found ? found->gameObject() : nullptr;
        stockAudio = stockSound ? stockSound->GetComponent<engine::AudioSource>() : nullptr;
        if (stockAudio) {
            stockAudio->clip = noneClip;
            if (stockAudio->isPlaying()) stockAudio->Play();
        }
        if (engine::GameObject* cam = renderingCamera(); cam && !res->listenerCamera)
            res->listenerCamera = cam;
        // Until the vehicle has made its engine source, keep looking.
        doOnce = stockAudio == nullptr;
    }
    res->speed = msv->KMh;
    if (currentGear != msv->currentGear) {
        res->isShifting = true;
        // One window per gear change: the first would end the shift anyway, so more change nothing.
        if (!shiftPending_) {
            shiftPending_ = true;
            StartCoroutine(shiftWindow(), "shiftWindow");
        }
    }
    const float pitch = stockAudio ? stockAudio->pitch : 0.0f;
    const float volume = stockAudio ? stockAudio->volume : 0.0f;
    // A pitch of 3.5 stands for the rpm limit, so 1.75 gives half of it; without a source the rpm
    // is 0.
    res->engineRpm = pitch / 3.5f * res->rpmLimit;
    const bool reverse = msv->currentGear == -1;
    // A volume of 0.5 gives a pedal value of 0.59. Reverse is left out because it sets a fixed
    // value below.
    if (feedsPedalValue() && res->gasPedalMode != engine::GasPedalMode::Simulated && !reverse)
        res->gasPedalValue = volume * 1.18f;
    res->gasPedalPressed = volume > 0.45f;
    if (reverse) {
        res->isReversing = true;
        res->gasPedalPressed = true;
        if (feedsPedalValue()) res->gasPedalValue = 0.8f;
    } else {
        res->isReversing = false;
    }
    // Covers a camera that was not yet rendering when the engine source was found.
    if (doOnce2) {
        if (engine::GameObject* cam = renderingCamera()) {
            if (!res->listenerCamera) res->listenerCamera = cam;
            doOnce2 = false;
        }
    }
}

}  // namespace game

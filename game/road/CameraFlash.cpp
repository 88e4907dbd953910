/*
 * Enabling the component starts a coroutine that plays the siren and pulses the lamp; disabling
 * puts both out.
 */
#include "game/road/CameraFlash.h"

#include "engine/core/Runtime.h"

namespace game {

void CameraFlash::onStart() {
    if (!lamp) {
        runtime().log().warning("CameraFlash on \"" + gameObject()->name + "\" has no lamp; switched off.");
        setEnabled(false);
    }
}

void CameraFlash::onEnable() {
    lampOn(false);
    StartCoroutine(flash(), "flash");
}

// Disabling can fall in the middle of a burst, so the lamp is darkened here too.
void CameraFlash::onDisable() {
    lampOn(false);
    if (siren) siren->Stop();
}

void CameraFlash::lampOn(bool on) {
    if (!lamp) return;
    lamp->intensity = on ? intensity : 0.0f;
    lamp->setEnabled(on);
}

engine::Coroutine CameraFlash::flash() {
    if (siren) siren->Play();
    // With the defaults, two rounds of 0.08 s lit and 0.15 s dark last about 0.46 s.
    for (int i = 0; i < flashes; ++i) {
        lampOn(true);
        co_await engine::WaitForSeconds(burstSeconds);
        lampOn(false);
        co_await engine::WaitForSeconds(gapSeconds);
    }
}

}  // namespace game

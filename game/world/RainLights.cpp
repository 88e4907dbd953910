/*
 * Drives the light from one named coroutine that lives only while the component is enabled.
 */
#include "game/world/RainLights.h"

namespace game {

namespace {
constexpr const char* kLoop = "RainLights";
}

void RainLights::onEnable() {
    // Stopping by name first keeps two loops from driving the light at once.
    StopCoroutine(kLoop);
    StartCoroutine(Loop(), kLoop);
}

void RainLights::onDisable() {
    StopCoroutine(kLoop);
    // The loop can be stopped mid-blink with the light on.
    if (rLight) rLight->intensity = 0;
}

engine::Coroutine RainLights::Loop() {
    for (;;) {
        co_await engine::WaitForSeconds(maxTime);
        for (int blink = 0; blink < 2; ++blink) {
            if (rLight) rLight->intensity = maxIntensity;
            co_await engine::WaitForSeconds(minTime);
            if (rLight) rLight->intensity = 0;
            if (blink == 0) co_await engine::WaitForSeconds(minTime);
        }
    }
}

}  // namespace game

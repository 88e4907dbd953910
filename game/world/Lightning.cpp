/*
 * One coroutine, started and stopped under the name in `kLoop`, drives both flash and thunder.
 */
#include "game/world/Lightning.h"

#include "engine/core/Runtime.h"

namespace game {

namespace {
constexpr const char* kLoop = "Lightning";
}

void Lightning::onEnable() {
    // Stopping by name first keeps a second loop from running beside the old one.
    StopCoroutine(kLoop);
    StartCoroutine(Loop(), kLoop);
}

// A flash cut off half way must not stay lit for good.
void Lightning::onDisable() {
    StopCoroutine(kLoop);
    if (lightning && !lightning->isDestroyed()) lightning->SetActive(false);
}

engine::Coroutine Lightning::Loop() {
    engine::Random& random = runtime().random();
    for (;;) {
        co_await engine::WaitForSeconds(random.Range(offMin, offMax));
        if (lightning) lightning->SetActive(true);
        // The flash is already lit during this wait, so with the default `onMin` and `onMax` it
        // shows for 0.35 to 2.4 s in all.
        co_await engine::WaitForSeconds(random.Range(0.25f, 2.0f));
        // With no clips the thunder is skipped, but the flash keeps its timing.
        if (!Thunder.empty()) {
            const std::string& clip =
                Thunder[static_cast<size_t>(random.Range(0, static_cast<int>(Thunder.size())))];
            if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
        }
        co_await engine::WaitForSeconds(random.Range(onMin, onMax));
        if (lightning) lightning->SetActive(false);
    }
}

}  // namespace game

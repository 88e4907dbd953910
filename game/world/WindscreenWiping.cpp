/*
 * Moves a wetness value in a straight line towards a target each frame and writes it to the glass
 * material's alpha.
 */
#include "game/world/WindscreenWiping.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace game {

void WindscreenWiping::onStart() {
    glass_ = GetComponent<engine::MeshRenderer>();
    if (!glass_) switchOffForSetUp("WindscreenWiping needs the glass's MeshRenderer on the same object");
}

void WindscreenWiping::onFrame() {
    if (!glass_) return;
    const float dt = runtime().time().deltaTime;
    const bool wiping = wipers && !wipers->isDestroyed() && wipers->isActiveAndEnabled();
    const float target = wiping ? std::clamp(wipedAlpha, 0.0f, 1.0f) : 1.0f;
    // The floor keeps a zero duration from dividing by zero.
    const float seconds = std::max(wiping ? clearSeconds : wetSeconds, 1e-3f);
    // With clearSeconds 0.8, going from 1 to 0.2 takes 0.64 s.
    wetness_ = wetness_ > target ? std::max(target, wetness_ - dt / seconds)
                                 : std::min(target, wetness_ + dt / seconds);
    if (engine::Material* m = glass_->material()) m->color.a = wetness_;
}

}  // namespace game

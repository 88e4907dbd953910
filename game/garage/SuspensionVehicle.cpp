/*
 * Once per frame copies the slider's value, unscaled, into each wheel that is set.
 */
#include "game/garage/SuspensionVehicle.h"

namespace game {

void SuspensionVehicle::onFrame() {
    if (!suspensionValue) return;
    for (engine::WheelCollider* w : wheelSuspension)
        if (w) w->suspensionDistance = suspensionValue->value();
}

}  // namespace game

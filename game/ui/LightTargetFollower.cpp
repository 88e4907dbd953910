/*
 * Polls the scene link each frame and, only when the current vehicle differs from the last one
 * seen, hands its transform to the light managers still alive.
 */
#include "game/ui/LightTargetFollower.h"

#include "engine/core/Runtime.h"
#include "game/vehicle/RodoVehicleController.h"
#include "game/vehicle/VehicleSceneLink.h"

namespace game {

void LightTargetFollower::onStart() {
    if (controls) link_ = controls->GetComponent<VehicleSceneLink>();
    if (!link_) switchOffForSetUp("LightTargetFollower.controls needs the scene controller's object");
}

void LightTargetFollower::onFrame() {
    if (!link_ || !runtime().isAlive(link_->gameObject())) return;
    RodoVehicleController* v = link_->currentVehicleController();
    if (v == followed_) return;
    // Recorded even when null, so a vehicle that returns after a gap counts as a change and is set
    // again.
    followed_ = v;
    if (!v) return;
    for (LightManager* m : managers)
        if (m && runtime().isAlive(m->gameObject())) m->SetTarget(&v->transform());
}

}  // namespace game
